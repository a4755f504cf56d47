#pragma once

#include <QString>

// Argon2id through libsodium: a slow, salted hash; the clear password is never stored.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &hash);
