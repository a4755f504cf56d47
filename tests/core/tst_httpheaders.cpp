/*
 * Checks that headersForDiagnostics writes reply headers as one braced line, names lower-cased and
 * in the given order, with [redacted] in place of the cookie, authorization, API key and CSRF
 * token values.
 */
#include "core/httpheaders.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Reply headers on their way into a diagnostic line.
class TestHttpHeaders : public QObject
{
    Q_OBJECT

private slots:
    void headersKeepNoSecrets()
    {
        const HttpHeaders headers{{"Content-Type", "application/json"},
                                  {"Set-Cookie", "PHPSESSID=abc; path=/"},
                                  {"Authorization", "Bearer xyz"},
                                  {"Proxy-Authorization", "Basic dXNlcg=="},
                                  {"X-Api-Key", "k"},
                                  {"X-CSRF-Token", "t"}};
        QCOMPARE(headersForDiagnostics(headers),
                 u"{content-type: application/json, set-cookie: [redacted], authorization: [redacted], "
                 u"proxy-authorization: [redacted], x-api-key: [redacted], x-csrf-token: [redacted]}"_s);
        // An empty header set still gives the braces rather than an empty string.
        QCOMPARE(headersForDiagnostics({}), u"{}"_s);
    }
};

QTEST_GUILESS_MAIN(TestHttpHeaders)
#include "tst_httpheaders.moc"
