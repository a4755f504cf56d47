/*
 * Makes and checks stored password forms and session tokens, using Qt's SHA-256 and libsodium's
 * Argon2id. verifyPassword picks the check from the shape of the stored text: the Argon2id prefix,
 * exactly one colon for salted SHA-256, otherwise a bare digest. libsodium is initialised on first
 * need; if that fails, Argon2id checks fail and hashing gives nothing.
 */
#include "signin/passwordhash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <sodium.h>

namespace PasswordHash {

namespace {
constexpr auto argon2idPrefix = QLatin1StringView("$argon2id$");

bool sodiumReady()
{
    // A static local, so sodium_init runs once. It returns 0 or 1 on success and -1 on failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray sha256(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

bool verifyArgon2id(const QString &password, const QString &stored)
{
    const QByteArray encoded = stored.toLatin1();
    // crypto_pwhash_str_verify reads a NUL-terminated text that fits in crypto_pwhash_STRBYTES, so
    // longer texts are refused here.
    if (!sodiumReady() || encoded.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(encoded.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}
} // namespace

QString digestHex(const QString &text)
{
    return QString::fromLatin1(sha256(text).toHex());
}

QString hashWithSalt(const QString &password, const QString &salt)
{
    // Example: password "pw" and salt "s" give the hex SHA-256 of "pws", then ":s".
    return digestHex(password + salt) + u':' + salt;
}

std::optional<QString> hashPassword(const QString &password)
{
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    std::array<char, crypto_pwhash_STRBYTES> encoded{};
    if (crypto_pwhash_str(encoded.data(), utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return QString::fromLatin1(encoded.data());
}

bool verifyPassword(const QString &password, const QString &stored)
{
    if (stored.startsWith(argon2idPrefix))
        return verifyArgon2id(password, stored);
    const QStringList parts = stored.split(u':');
    // Only one colon makes the salted form. Text with more colons falls through to the bare digest
    // comparison.
    if (parts.size() == 2)
        return equalInConstantTime(hashWithSalt(password, parts[1]), stored);
    return equalInConstantTime(digestHex(password), stored);
}

bool needsRewrite(const QString &stored)
{
    if (!sodiumReady())
        return false;
    const QByteArray encoded = stored.toLatin1();
    // -1 for any other form, 1 for other limits.
    return crypto_pwhash_str_needs_rehash(encoded.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

bool equalInConstantTime(const QString &a, const QString &b)
{
    // Compares digests, which have one length whatever the texts are.
    const QByteArray first = sha256(a);
    const QByteArray second = sha256(b);
    // Both digests are 32 bytes, and sodium_memcmp takes the same time wherever they differ.
    return sodium_memcmp(first.constData(), second.constData(), static_cast<size_t>(first.size())) == 0;
}

QString generateSessionToken()
{
    std::array<quint32, 12> words{};
    // 12 words of 4 bytes give 48 bytes. 48 is a multiple of 3, so base64 needs no padding and
    // gives 64 characters.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), sizeof(words));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace PasswordHash
