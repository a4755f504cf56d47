#pragma once

#include <QString>
#include <QStringList>

// Takes secrets out of a text that leaves the app (diagnostics copied for support): every given
// secret value wherever it appears (the AI key, the session token, the stored password, the
// proxy sign-in), and, whatever they hold, the values of credential headers (Cookie, Set-Cookie,
// Authorization, Proxy-Authorization, API keys), of password, token and key members or settings,
// and user names and passwords written into addresses.
namespace SecretFilter {

inline const QString removed = QStringLiteral("[removed]");

QString apply(QString text, const QStringList &secrets);

} // namespace SecretFilter
