/*
 * Writes a header list as one line of diagnostic text, with each name in lower case and the values
 * masked where the name marks them as cookies or credentials.
 */
#include "core/httpheaders.h"

#include <QStringList>

namespace {
bool isSecret(const QByteArray &lowerCaseName)
{
    // Cookie names must match exactly, while the rest match anywhere in the name, so
    // "x-auth-token" and "proxy-authorization" are masked too.
    return lowerCaseName == "set-cookie" || lowerCaseName == "cookie" ||
           lowerCaseName.contains("authorization") || lowerCaseName.contains("token") ||
           lowerCaseName.contains("api-key") || lowerCaseName.contains("apikey");
}
} // namespace

QString headersForDiagnostics(const HttpHeaders &headers)
{
    QStringList members;
    members.reserve(headers.size());
    for (const auto &[name, value] : headers) {
        const QByteArray lower = name.toLower();
        members.append(QString::fromLatin1(lower) + u": " +
                       (isSecret(lower) ? QStringLiteral("[redacted]") : QString::fromLatin1(value)));
    }
    return u'{' + members.join(u", ") + u'}';
}
