/*
 * Hashes passwords with libsodium's crypto_pwhash_str, whose text output carries its own salt and
 * cost, and checks a password against such a text.
 */
#include "password.h"

#include <sodium.h>

namespace {

// Interactive cost, with less memory than libsodium's default so test suites stay quick.
constexpr unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t memLimit = 8 * 1024 * 1024;

} // namespace

QString hashPassword(const QString &password)
{
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // A failure gives an empty string.
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()), opsLimit,
                          memLimit) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &password, const QString &hash)
{
    const QByteArray bytes = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    // An empty stored hash never verifies, including the empty string hashPassword returns when it
    // fails.
    return !stored.isEmpty() && crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                                         static_cast<unsigned long long>(bytes.size())) == 0;
}
