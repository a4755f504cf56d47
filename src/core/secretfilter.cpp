#include "core/secretfilter.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace SecretFilter {

namespace {
// Shorter values would blot out ordinary words without hiding anything worth hiding.
constexpr qsizetype shortestSecret = 3;

const QString credentialNames = QStringLiteral(
    R"((?:set-cookie|cookie|proxy-authorization|authorization|x-api-key|api[-_]?key|ai_service_key|)"
    R"(session_token|password_hash|password|passwd|secret|token))");
} // namespace

QString apply(QString text, const QStringList &secrets)
{
    // Longest first, so a secret that contains another goes whole.
    QStringList values = secrets;
    std::sort(values.begin(), values.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : std::as_const(values)) {
        if (secret.size() >= shortestSecret)
            text.replace(secret, removed);
        // A value that went out percent-encoded (a form body, a query) is the same secret.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        if (encoded != secret && encoded.size() >= shortestSecret)
            text.replace(encoded, removed);
    }

    // "Name: value" up to the end of the line or the next header: "{cookie: a=b, accept: x}".
    static const QRegularExpression header(u"(?i)\\b(" + credentialNames + u")(\\s*:\\s*)(?!\")[^,}\\n]*");
    text.replace(header, u"\\1\\2" + removed);
    // JSON members: "password":"...", "token": "..." (a string value; other kinds hold no secret text).
    static const QRegularExpression member(u"(?i)(\"" + credentialNames +
                                           u"\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\"");
    text.replace(member, u"\\1\"" + removed + u'"');
    // name=value in settings, forms and queries.
    static const QRegularExpression assignment(u"(?i)\\b(" + credentialNames + u")=[^&\\s,;]*");
    text.replace(assignment, u"\\1=" + removed);
    // scheme://user:password@host
    static const QRegularExpression userInfo(QStringLiteral(R"((\b[a-z][a-z0-9+.-]*://)[^/@\s]+@)"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(userInfo, u"\\1" + removed + u'@');
    return text;
}

} // namespace SecretFilter
