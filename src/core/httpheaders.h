#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The headers as one diagnostic text, "{content-type: text/html, set-cookie: [redacted]}": names in
// lower case, and the values of cookies and credentials (Set-Cookie, Cookie, any Authorization,
// tokens, API keys) replaced, since diagnostics end up in support mails and log files.
QString headersForDiagnostics(const HttpHeaders &headers);
