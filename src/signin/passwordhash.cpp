#include "signin/passwordhash.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <array>

namespace PasswordHash {

QString digestHex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString hashWithSalt(const QString &password, const QString &salt)
{
    return digestHex(password + salt) + u':' + salt;
}

QString hashPassword(const QString &password)
{
    return hashWithSalt(password, QString::number(Clock::currentDateTime().toMSecsSinceEpoch()));
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u':');
    if (parts.size() == 2)
        return hashWithSalt(password, parts[1]) == stored;
    return digestHex(password) == stored;
}

QString generateSessionToken()
{
    std::array<quint32, 12> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), sizeof(words));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace PasswordHash
