#pragma once

#include <QString>
#include <optional>

// The stored password forms, newest first: libsodium's Argon2id text ("$argon2id$v=19$m=...,
// t=...,p=...$salt$digest", interactive limits, a random salt of its own), the older
// "{hex sha256(password + salt)}:{salt}" and the bare legacy digest; and the session token.
// Argon2id takes a deliberate ~0.1 s, so screens call these off the UI thread.
namespace PasswordHash {

// Lowercase hex SHA-256 of the UTF-8 bytes.
QString digestHex(const QString &text);
QString hashWithSalt(const QString &password, const QString &salt);
// Argon2id with interactive limits; nothing when libsodium cannot make one (no memory).
std::optional<QString> hashPassword(const QString &password);
// Accepts every stored form; digests are compared in constant time.
bool verifyPassword(const QString &password, const QString &stored);
// Every form but Argon2id with today's limits is to be written again once it has verified.
bool needsRewrite(const QString &stored);
// Whether two texts are equal, in a time that does not depend on where they differ.
bool equalInConstantTime(const QString &a, const QString &b);
// 48 secure random bytes, base64url: 64 characters, no padding.
QString generateSessionToken();

} // namespace PasswordHash
