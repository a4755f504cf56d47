/*
 * Checks how outside text is made fit for a diagnostic line. Diagnostics::escaped turns line
 * breaks, tabs, ESC, NUL, DEL, C1 controls and the line separator into escapes, and leaves other
 * text and emoji alone. headersForDiagnostics lists headers with lower-cased names in their given
 * order, replaces cookie, authorization, proxy, API-key and CSRF values with "[redacted]", and
 * escapes the rest.
 */
#include "core/diagnostics.h"
#include "core/httpheaders.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Outside text on its way into a diagnostic line.
class TestDiagnosticText : public QObject
{
    Q_OBJECT

private slots:
    void escaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << u"Saved, 3 days 🎉"_s << u"Saved, 3 days 🎉"_s;
        QTest::newRow("line breaks and tab") << u"a\r\nb\tc"_s << u"a\\r\\nb\\tc"_s;
        QTest::newRow("terminal escape") << u"\u001B[2Jgone"_s << u"\\u001B[2Jgone"_s;
        QTest::newRow("NUL, DEL and C1") << QString(u"x\0y\u007Fz\u0085"_s) << u"x\\u0000y\\u007Fz\\u0085"_s;
        QTest::newRow("line separator") << u"a\u2028b"_s << u"a\\u2028b"_s;
    }
    void escaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(Diagnostics::escaped(text), line);
    }

    void headersKeepNoSecrets()
    {
        // Set-Cookie shows that names are matched regardless of case, and X-Note shows that values
        // which are kept are still escaped.
        const HttpHeaders headers{{"Content-Type", "application/json"},
                                  {"Set-Cookie", "PHPSESSID=abc; path=/"},
                                  {"Authorization", "Bearer xyz"},
                                  {"Proxy-Authorization", "Basic dXNlcg=="},
                                  {"X-Api-Key", "k"},
                                  {"X-CSRF-Token", "t"},
                                  {"X-Note", "two\nlines"}};
        QCOMPARE(headersForDiagnostics(headers),
                 u"{content-type: application/json, set-cookie: [redacted], authorization: [redacted], "
                 u"proxy-authorization: [redacted], x-api-key: [redacted], x-csrf-token: [redacted], "
                 u"x-note: two\\nlines}"_s);
        // An empty header set still gives the braces, "{}".
        QCOMPARE(headersForDiagnostics({}), u"{}"_s);
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticText)
#include "tst_diagnostictext.moc"
