/*
 * Tests RotatingLogFile as the sink of Diagnostics and on its own. Each write is on disk at once,
 * stamped with the time ManualClock sets. At a byte limit the file rolls over into numbered older
 * files, and only a fixed number is kept. lastLines reads backwards through the current file and
 * then the next-older one, and reopening appends. pathOf(0) is the file being written and
 * pathOf(n) the n-th older one.
 */
#include "core/diagnostics.h"
#include "core/rotatinglogfile.h"
#include "manualclock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class RotatingLogFileTest : public QObject
{
    Q_OBJECT

private:
    // Gives the non-empty lines of a UTF-8 file; a file that cannot be opened gives an empty list.
    static QStringList linesOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void everyPrintedLineIsStampedAndOnDiskAtOnce()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7, 42)));
        QTemporaryDir dir;
        RotatingLogFile log(dir.filePath(RotatingLogFile::fileName));
        QVERIFY(log.open());
        // Diagnostics hands each printed line to this sink; the log adds the stamp.
        Diagnostics::setSink([&log](const QString &line) { log.write(line); });
        Diagnostics::print(u"🟢 [LOGIN] Starting login process..."_s);
        clock.advanceMs(1000);
        Diagnostics::print(u"second"_s);
        // An empty sink disconnects the log, so the next print reaches no file.
        Diagnostics::setSink({});
        Diagnostics::print(u"after the sink is gone"_s);

        // Read while the log is still open: each line was flushed when written.
        const QStringList lines = linesOf(log.path());
        QCOMPARE(lines.size(), 2);
        // The stamp carries milliseconds, so 42 ms shows as .042.
        QVERIFY2(lines[0].startsWith(u"2026-12-15T09:05:07.042"_s), qPrintable(lines[0]));
        QVERIFY(lines[0].endsWith(u" 🟢 [LOGIN] Starting login process..."_s));
        // One second on the clock moves the stamp's seconds from 07 to 08.
        QVERIFY(lines[1].startsWith(u"2026-12-15T09:05:08.042"_s));
    }

    void rotatesAtItsLimitAndKeepsOnlyItsFiles()
    {
        const ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        QTemporaryDir dir;
        // Every entry below has the same size (same stamp, 9 characters): three fit in the limit.
        qint64 entryBytes = 0;
        {
            // Writes one nine-character entry and measures the file, learning the bytes that one
            // stamped entry takes on disk.
            RotatingLogFile probe(dir.filePath(u"probe/probe.log"_s));
            QVERIFY(QDir().mkpath(dir.filePath(u"probe"_s)) && probe.open());
            probe.write(u"123456789"_s);
            entryBytes = QFileInfo(probe.path()).size();
        }
        RotatingLogFile log(dir.filePath(u"support.log"_s), 3 * entryBytes, 3);
        QVERIFY(log.open());
        for (int i = 0; i < 10; ++i)
            log.write(u"line %1...."_s.arg(i).left(9));

        QCOMPARE(QFileInfo(log.pathOf(0)).size(), entryBytes); // line 9 alone
        QCOMPARE(QFileInfo(log.pathOf(1)).size(), 3 * entryBytes);
        QCOMPARE(QFileInfo(log.pathOf(2)).size(), 3 * entryBytes);
        QVERIFY(!QFile::exists(log.pathOf(3)));
        QVERIFY(linesOf(log.pathOf(0))[0].endsWith(u"line 9..."_s));
        QVERIFY(linesOf(log.pathOf(1))[0].endsWith(u"line 6..."_s));
        QVERIFY(linesOf(log.pathOf(2))[2].endsWith(u"line 5..."_s));
        // Only the three kept files remain; rotation leaves no extra file behind.
        QCOMPARE(QDir(dir.path()).entryList({u"support.log*"_s}, QDir::Files).size(), 3);
    }

    void lastLinesAreReadFromTheEnd_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QByteArray>("older");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");

        // Five thousand lines, so the last three lie far from the start.
        QByteArray many;
        for (int i = 1; i <= 5000; ++i)
            many += "line " + QByteArray::number(i) + '\n';
        // A 9000-character line is longer than one block read from the end and must still come
        // back whole.
        const QByteArray longLine(9000, 'x');
        QTest::newRow("a long file, the last lines")
            << many << QByteArray() << 3 << QStringList{u"line 4998"_s, u"line 4999"_s, u"line 5000"_s};
        QTest::newRow("a line longer than a block")
            << QByteArray("first\n" + longLine + "\nlast\n") << QByteArray() << 2
            << QStringList{QString::fromLatin1(longLine), u"last"_s};
        QTest::newRow("no newline at the end, empty lines skipped")
            << QByteArray("one\n\ntwo\n\nthree") << QByteArray() << 2 << QStringList{u"two"_s, u"three"_s};
        // The current file has one line, so the other two come from the next-older file, oldest
        // first.
        QTest::newRow("the rest from the older file")
            << QByteArray("new 1\n") << QByteArray("old 1\nold 2\nold 3\n") << 3
            << QStringList{u"old 2"_s, u"old 3"_s, u"new 1"_s};
        QTest::newRow("fewer lines than asked")
            << QByteArray("only\n") << QByteArray() << 5 << QStringList{u"only"_s};
        // Bytes beyond ASCII are decoded as UTF-8.
        QTest::newRow("text beyond ASCII")
            << QByteArray("Grüße\nJosé\n") << QByteArray() << 1 << QStringList{u"José"_s};
    }

    void lastLinesAreReadFromTheEnd()
    {
        QFETCH(QByteArray, current);
        QFETCH(QByteArray, older);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const RotatingLogFile log(dir.filePath(RotatingLogFile::fileName));
        // Writes the files directly, never opening the log, so lastLines reads only what is on
        // disk.
        const auto put = [](const QString &path, const QByteArray &content) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        put(log.pathOf(0), current);
        if (!older.isEmpty())
            put(log.pathOf(1), older);
        QCOMPARE(log.lastLines(count), expected);
    }

    void reopenedLogAppendsToWhatIsThere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(RotatingLogFile::fileName);
        {
            RotatingLogFile first(path);
            QVERIFY(first.open());
            first.write(u"before the restart"_s);
        }
        RotatingLogFile second(path);
        QVERIFY(second.open());
        second.write(u"after the restart"_s);
        const QStringList lines = linesOf(path);
        // Opening does not truncate: the first run's line stays and the second follows it.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(u"before the restart"_s));
    }
};

QTEST_GUILESS_MAIN(RotatingLogFileTest)
#include "tst_rotatinglogfile.moc"
