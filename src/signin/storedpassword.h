#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// The local check of a typed password against what the settings store holds, and making a new
// stored hash, each as one task on a worker thread so the window keeps drawing meanwhile.
namespace StoredPassword {

struct Check
{
    bool verified = false;
    // The Argon2id form to store instead, when an older form (or the plain password) verified.
    std::optional<QString> rewrite;
};

// hash: the stored password_hash; plain: an earlier client's plain password, consulted only
// when no hash is stored.
Check check(const QString &typed, const std::optional<QString> &hash, const std::optional<QString> &plain);
QCoro::Task<Check> checkOffThread(QString typed, std::optional<QString> hash, std::optional<QString> plain);
QCoro::Task<std::optional<QString>> hashOffThread(QString password);

} // namespace StoredPassword
