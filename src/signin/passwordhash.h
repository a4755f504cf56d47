#pragma once

#include <QString>

// The stored password form "{hex sha256(password + salt)}:{salt}", the older bare digest,
// and the session token.
namespace PasswordHash {

// Lowercase hex SHA-256 of the UTF-8 bytes.
QString digestHex(const QString &text);
QString hashWithSalt(const QString &password, const QString &salt);
// Salted with the current time in whole milliseconds since the epoch.
QString hashPassword(const QString &password);
// Accepts the salted form (any salt) and the bare legacy digest.
bool verifyPassword(const QString &password, const QString &stored);
// 48 secure random bytes, base64url: 64 characters, no padding.
QString generateSessionToken();

} // namespace PasswordHash
