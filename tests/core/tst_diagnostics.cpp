/*
 * Checks that Diagnostics::print puts outside text out as exactly one captured line. Line breaks,
 * tabs, control characters, Unicode line and paragraph separators and the right-to-left override
 * all come out as backslash escapes, so the text cannot start a new line, draw over one or reorder
 * it. Emoji, joiners, accented letters and backslashes pass through unchanged.
 */
#include "core/diagnostics.h"
#include "diagnosticscapture.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void outsideTextCannotForgeALine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("printed");
        QTest::newRow("line break") << u"🟢 [LOGIN] Employee ID: 1001\n🟢 [LOGIN] Login successful!"_s
                                    << u"🟢 [LOGIN] Employee ID: 1001\\n🟢 [LOGIN] Login successful!"_s;
        QTest::newRow("carriage return over the line")
            << u"IP fetched: x\r🟢 ok"_s << u"IP fetched: x\\r🟢 ok"_s;
        QTest::newRow("tab") << u"a\tb"_s << u"a\\tb"_s;
        QTest::newRow("terminal escape")
            << u"name: \u001b[2K\u001b[1Gfake"_s << u"name: \\x1b[2K\\x1b[1Gfake"_s;
        QTest::newRow("nul, delete, next line") << u"a\u0000b\u007fc\u0085d"_s << u"a\\x00b\\x7fc\\x85d"_s;
        QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s << u"a\\u2028b\\u2029c"_s;
        QTest::newRow("right-to-left override") << u"id \u202egnp.exe"_s << u"id \\u202egnp.exe"_s;
        QTest::newRow("emoji, joiners and accents kept")
            << u"🔵 [IP] 👩‍💻 José — 🇩🇪"_s << u"🔵 [IP] 👩‍💻 José — 🇩🇪"_s;
        QTest::newRow("backslash kept") << u"C:\\Users\\jdoe"_s << u"C:\\Users\\jdoe"_s;
    }

    void outsideTextCannotForgeALine()
    {
        QFETCH(QString, line);
        QFETCH(QString, printed);
        DiagnosticsCapture capture;
        Diagnostics::print(line);
        // A single captured line shows that no embedded break split the output into a second,
        // forged entry.
        QCOMPARE(capture.lines(), QStringList{printed});
    }
};

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
