/*
 * Checks a typed password against the stored hash, or against an earlier client's plain password
 * when no hash is stored, and hands back a new hash to store when the stored form should be
 * replaced. The task wrappers run the check or the hashing on a QtConcurrent pool thread and
 * resume the awaiting coroutine with its result.
 */
#include "signin/storedpassword.h"

#include "signin/passwordhash.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace StoredPassword {

Check check(const QString &typed, const std::optional<QString> &hash, const std::optional<QString> &plain)
{
    // With neither a hash nor a plain password stored, verified stays false and nothing is
    // rewritten.
    Check result;
    if (hash) {
        result.verified = PasswordHash::verifyPassword(typed, *hash);
        if (result.verified && PasswordHash::needsRewrite(*hash))
            result.rewrite = PasswordHash::hashPassword(typed);
    } else if (plain) {
        result.verified = PasswordHash::equalInConstantTime(typed, *plain);
        if (result.verified)
            result.rewrite = PasswordHash::hashPassword(typed);
    }
    return result;
}

QCoro::Task<Check> checkOffThread(QString typed, std::optional<QString> hash, std::optional<QString> plain)
{
    const QFuture<Check> work = QtConcurrent::run([typed, hash, plain] { return check(typed, hash, plain); });
    co_return co_await work;
}

QCoro::Task<std::optional<QString>> hashOffThread(QString password)
{
    const QFuture<std::optional<QString>> work =
        QtConcurrent::run([password] { return PasswordHash::hashPassword(password); });
    co_return co_await work;
}

} // namespace StoredPassword
