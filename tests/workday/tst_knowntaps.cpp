/*
 * Tests KnownTaps, which merges the server's log entries for one employee with that employee's
 * rows in the local attendance database. It also tests ForgottenCheckOut::find, which reads a
 * check-in left open on an earlier day out of such a list. Each test gets a fresh database in a
 * temporary folder, behind a FaultyAccessGate that can be told to fail access, and a manual clock
 * set to 18:00 on the suite's fixed day. Small text helpers turn short strings into server entries
 * and local rows, and turn merged entries back into "type time source" lines, so each data row
 * reads as the input and output of a merge. Local rows are stored and awaited before reloadLocal
 * reads them.
 */
#include "attendance/attendancedatabase.h"
#include "awaittask.h"
#include "core/datetimeformat.h"
#include "faultyaccessgate.h"
#include "localzone.h"
#include "manualclock.h"
#include "workday/forgottencheckout.h"
#include "workday/knowntaps.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString employee = u"E7"_s;
const QDate today(2025, 3, 4);

// "08:57:03.120" is that time today; anything else a whole timestamp text.
QDateTime momentOf(const QString &text)
{
    // Only a full timestamp contains a 'T', so a bare time such as 08:57:03 falls through to the
    // test day; the dereference assumes the full text parses.
    if (text.contains(u'T'))
        return *DateTimeFormat::parseTimestamp(text);
    // ISODateWithMs takes both 08:57:03 and 08:57:03.120, so rows may carry milliseconds or not.
    return QDateTime(today, QTime::fromString(text, Qt::ISODateWithMs));
}

// "time_in 08:57:03": what the server listed.
QList<LogEntry> serverEntries(const QStringList &texts)
{
    QList<LogEntry> entries;
    for (const QString &text : texts) {
        LogEntry entry;
        // Ids from 100 upward give each server entry a distinct id in list order.
        entry.id = entries.size() + 100;
        entry.type = text.section(u' ', 0, 0);
        entry.timestamp = momentOf(text.section(u' ', 1, 1));
        entries.append(entry);
    }
    return entries;
}

// "time_in 08:57:03 server": a tap as shown, to the second, and where it comes from.
QString shown(const LogEntry &entry)
{
    static const QHash<LogEntry::Source, QString> sources{{LogEntry::Source::Server, u"server"_s},
                                                          {LogEntry::Source::Waiting, u"waiting"_s},
                                                          {LogEntry::Source::Sent, u"sent"_s}};
    // Milliseconds are dropped, so two taps in the same second print the same time and only their
    // source tells them apart.
    return entry.type + u' ' + entry.timestamp.toString(u"HH:mm:ss"_s) + u' ' + sources.value(entry.source);
}
} // namespace

// The taps of a day as known here (the server's list and the local rows it does not hold yet),
// and the check-out forgotten on an earlier day that is read from them.
class TestKnownTaps : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultyAccessGate> m_gate;
    std::unique_ptr<AttendanceDatabase> m_db;
    std::unique_ptr<ManualClock> m_clock;

    // "E7 time_in 08:57:03.120 waiting": a row of the local table, sent or not.
    void storeLocal(const QStringList &rows)
    {
        for (const QString &row : rows) {
            const QStringList parts = row.split(u' ');
            // The parts are employee, type, time and status; the first member is left empty, and
            // the record counts as sent only when the status reads "sent".
            const AttendanceRecord record{std::nullopt, parts[0], parts[1], momentOf(parts[2]),
                                          parts[3] == u"sent"};
            // await blocks until the insert finishes, so the row is in the table before the
            // KnownTaps under test reads it.
            QVERIFY(await(m_db->insertRecord(record)).ok());
        }
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_gate = std::make_unique<FaultyAccessGate>();
        m_db = std::make_unique<AttendanceDatabase>(m_dir->path(), m_gate.get());
        // 18:00 on the test day places every bare time used in the rows earlier on that same day.
        m_clock = std::make_unique<ManualClock>(QDateTime(today, QTime(18, 0)));
    }
    void cleanup()
    {
        // The database is dropped while the gate it was given still exists; the next init replaces
        // the folder and the gate.
        m_db.reset();
        m_clock.reset();
    }

    void todayMerged_data()
    {
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("server rows only")
            << QStringList{"time_in 08:57:03", "time_out 17:02:10"} << QStringList{}
            << QStringList{"time_in 08:57:03 server", "time_out 17:02:10 server"};
        // Waiting local rows are placed by time among the server's entries, not appended after
        // them.
        QTest::newRow("local rows waiting, at their time among the server's")
            << QStringList{"time_in 08:57:03", "time_out 17:02:10"}
            << QStringList{"E7 time_out 12:00:00.000 waiting", "E7 time_in 13:00:05.300 waiting"}
            << QStringList{"time_in 08:57:03 server", "time_out 12:00:00 waiting", "time_in 13:00:05 waiting",
                           "time_out 17:02:10 server"};
        // A sent row that the server also lists shows once, as the server's entry.
        QTest::newRow("sent, then returned by the server")
            << QStringList{"time_in 08:57:03.120"} << QStringList{"E7 time_in 08:57:03.120 sent"}
            << QStringList{"time_in 08:57:03 server"};
        // A sent row that the server's list does not hold yet still shows, marked sent.
        QTest::newRow("sent, not in the list read before")
            << QStringList{} << QStringList{"E7 time_in 08:57:03.120 sent"}
            << QStringList{"time_in 08:57:03 sent"};
        // A waiting row at .120 and a server entry at .999 in the same second count as one tap,
        // and the server's copy is kept.
        QTest::newRow("kept by the server, its answer lost")
            << QStringList{"time_in 08:57:03.999"} << QStringList{"E7 time_in 08:57:03.120 waiting"}
            << QStringList{"time_in 08:57:03 server"};
        // One server entry absorbs only one local row, so the second tap in that second stays
        // waiting.
        QTest::newRow("same second twice, one listed")
            << QStringList{"time_in 08:57:03"}
            << QStringList{"E7 time_in 08:57:03.120 waiting", "E7 time_in 08:57:03.450 waiting"}
            << QStringList{"time_in 08:57:03 server", "time_in 08:57:03 waiting"};
        // Matching needs the same type too: a time_out in the same second as a time_in stays
        // separate.
        QTest::newRow("same second, the other type")
            << QStringList{"time_in 12:00:00"} << QStringList{"E7 time_out 12:00:00.500 waiting"}
            << QStringList{"time_in 12:00:00 server", "time_out 12:00:00 waiting"};
        // Only 1 ms apart, yet not merged: matching goes by the second each tap fell in, not by
        // how close they are.
        QTest::newRow("the next second is another tap")
            << QStringList{"time_in 08:57:04"} << QStringList{"E7 time_in 08:57:03.999 waiting"}
            << QStringList{"time_in 08:57:03 waiting", "time_in 08:57:04 server"};
        QTest::newRow("another employee's rows left out")
            << QStringList{} << QStringList{"E8 time_in 08:57:03.000 waiting"} << QStringList{};
        // A row from the day before does not show among today's entries.
        QTest::newRow("yesterday's rows are not today's")
            << QStringList{} << QStringList{"E7 time_in 2025-03-03T08:57:03.000 waiting"} << QStringList{};
    }
    void todayMerged()
    {
        QFETCH(QStringList, server);
        QFETCH(QStringList, local);
        QFETCH(QStringList, expected);
        storeLocal(local);
        KnownTaps taps(*m_db);
        QSignalSpy changed(&taps, &KnownTaps::changed);
        taps.setServerEntries(employee, serverEntries(server));
        await(taps.reloadLocal(employee));
        // Once for the server list and once for the reload, even in the rows where the merge ends
        // up empty.
        QCOMPARE(changed.size(), 2);
        QStringList actual;
        for (const LogEntry &entry : taps.entriesOn(today))
            actual.append(shown(entry));
        QCOMPARE(actual, expected);
    }

    void localRowsReachBackToTheLastDayWorked()
    {
        // Of this employee's earlier rows, only those of the last day before today are read, sent
        // and waiting alike; the older day's row and the other employee's row are left out.
        storeLocal({"E7 time_in 2025-02-27T09:00:00.000 sent", "E7 time_in 2025-03-01T09:00:00.000 sent",
                    "E7 time_out 2025-03-01T17:00:00.000 waiting", "E7 time_in 08:55:00.000 waiting",
                    "E8 time_in 2025-03-03T09:00:00.000 waiting"});
        KnownTaps taps(*m_db);
        await(taps.reloadLocal(employee));
        QStringList days;
        for (const LogEntry &entry : taps.all())
            days.append(entry.timestamp.toString(Qt::ISODate));
        QCOMPARE(days,
                 (QStringList{u"2025-03-01T09:00:00"_s, u"2025-03-01T17:00:00"_s, u"2025-03-04T08:55:00"_s}));
    }

    void aFailedReadKeepsTheRowsReadBefore()
    {
        storeLocal({"E7 time_in 08:55:00.000 waiting"});
        KnownTaps taps(*m_db);
        await(taps.reloadLocal(employee));
        // The gate is told to fail access, so the second reload fails, and the row read by the
        // first must still be there.
        m_gate->failAccess(1);
        await(taps.reloadLocal(employee));
        QCOMPARE(taps.entriesOn(today).size(), 1);
        // A new employee starts from nothing.
        taps.setServerEntries(u"E8"_s, {});
        QVERIFY(taps.entriesOn(today).isEmpty());
    }

    // What a reader outside the calendar page (the tray) takes from the merged view of today.
    void checkedInSince_data()
    {
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QString>("since"); // empty: not checked in
        QTest::newRow("nothing today") << QStringList{} << QStringList{} << QString();
        QTest::newRow("a check-in waiting to be sent")
            << QStringList{} << QStringList{"E7 time_in 08:57:03.000 waiting"} << u"08:57:03"_s;
        QTest::newRow("checked out, the check-out waiting")
            << QStringList{"time_in 08:57:03"} << QStringList{"E7 time_out 17:00:00.000 waiting"}
            << QString();
        // A check-out resets the start, so the later check-in is the time reported.
        QTest::newRow("in again after a check-out")
            << QStringList{"time_in 08:57:03", "time_out 12:00:00"}
            << QStringList{"E7 time_in 13:00:00.000 waiting"} << u"13:00:00"_s;
        // A second check-in without a check-out in between keeps the earlier time.
        QTest::newRow("a second check-in keeps the first")
            << QStringList{"time_in 08:57:03", "time_in 09:10:00"} << QStringList{} << u"08:57:03"_s;
        QTest::newRow("yesterday's open check-in is not today's")
            << QStringList{"time_in 2025-03-03T08:57:03.000"} << QStringList{} << QString();
    }
    void checkedInSince()
    {
        QFETCH(QStringList, server);
        QFETCH(QStringList, local);
        QFETCH(QString, since);
        storeLocal(local);
        KnownTaps taps(*m_db);
        taps.setServerEntries(employee, serverEntries(server));
        await(taps.reloadLocal(employee));
        const std::optional<QDateTime> found = taps.checkedInSince();
        // An empty result means not checked in and is compared as an empty string.
        QCOMPARE(found ? found->toString(u"HH:mm:ss"_s) : QString(), since);
    }

    void forgottenCheckOut_data()
    {
        QTest::addColumn<QStringList>("known"); // "type timestamp", oldest first
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("notice"); // empty: none
        const QDateTime tuesday(QDate(2026, 12, 15), QTime(8, 0));
        const QString missed = u"You did not check out on Monday, 14 December (checked in at 08:57)."_s;
        QTest::newRow("an earlier day with only a check-in")
            << QStringList{"time_in 2026-12-14T08:57:30.000"} << tuesday << missed;
        QTest::newRow("with a check-out")
            << QStringList{"time_in 2026-12-14T08:57:30.000", "time_out 2026-12-14T17:30:00.000"} << tuesday
            << QString();
        QTest::newRow("a check-out, then a check-in again")
            << QStringList{"time_in 2026-12-14T07:00:00.000", "time_out 2026-12-14T08:00:00.000",
                           "time_in 2026-12-14T08:57:00.000"}
            << tuesday << missed;
        // A check-out after midnight still closes the previous evening's check-in.
        QTest::newRow("checked out after midnight")
            << QStringList{"time_in 2026-12-14T22:00:00.000", "time_out 2026-12-15T06:00:00.000"} << tuesday
            << QString();
        // One second past midnight is already enough for the evening's open check-in to count as
        // forgotten.
        QTest::newRow("past midnight, not checked out yet")
            << QStringList{"time_in 2026-12-14T22:00:00.000"}
            << QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1))
            << u"You did not check out on Monday, 14 December (checked in at 22:00)."_s;
        // Taps on the current day do not close an open check-in left on an earlier day.
        QTest::newRow("a check-in today does not close it")
            << QStringList{"time_in 2026-12-14T08:57:00.000", "time_in 2026-12-15T09:00:00.000",
                           "time_out 2026-12-15T17:00:00.000"}
            << QDateTime(QDate(2026, 12, 15), QTime(18, 0)) << missed;
        // Only the last earlier day with taps is looked at; it ends checked out, so the older open
        // check-in is passed over.
        QTest::newRow("only the last day worked counts")
            << QStringList{"time_in 2026-12-11T08:00:00.000", "time_in 2026-12-14T08:57:00.000",
                           "time_out 2026-12-14T17:00:00.000"}
            << tuesday << QString();
        // Entries of other types neither open nor close a day.
        QTest::newRow("other types passed over")
            << QStringList{"time_in 2026-12-14T08:57:00.000", "break 2026-12-14T12:00:00.000"} << tuesday
            << missed;
        QTest::newRow("today only") << QStringList{"time_in 2026-12-15T07:00:00.000"} << tuesday << QString();
        QTest::newRow("nothing known") << QStringList{} << tuesday << QString();
        // America/New_York moves its clocks on 8 March 2026 and back on 1 November 2026.
        QTest::newRow("a day the clocks moved on")
            << QStringList{"time_in 2026-03-08T08:57:00.000"} << QDateTime(QDate(2026, 3, 9), QTime(8, 0))
            << u"You did not check out on Sunday, 8 March (checked in at 08:57)."_s;
        // The night from 22:00 to 03:30 runs across the skipped hour and still counts as closed.
        QTest::newRow("over the night the clocks moved on")
            << QStringList{"time_in 2026-03-07T22:00:00.000", "time_out 2026-03-08T03:30:00.000"}
            << QDateTime(QDate(2026, 3, 8), QTime(9, 0)) << QString();
        // 01:30 happens twice that night as the clocks go back; the check-in must still land on
        // that day and show its wall-clock time.
        QTest::newRow("in the hour the clocks went back")
            << QStringList{"time_in 2026-11-01T01:30:00.000"} << QDateTime(QDate(2026, 11, 2), QTime(0, 0))
            << u"You did not check out on Sunday, 1 November (checked in at 01:30)."_s;
    }
    void forgottenCheckOut()
    {
        QFETCH(QStringList, known);
        QFETCH(QDateTime, now);
        QFETCH(QString, notice);
        const LocalZone newYork("America/New_York");
        // The dates were read in the zone the suite runs in: read them again in this one.
        m_clock->set(QDateTime(now.date(), now.time()));
        QList<LogEntry> entries;
        for (const QString &text : known) {
            LogEntry entry;
            entry.type = text.section(u' ', 0, 0);
            entry.timestamp = *DateTimeFormat::parseTimestamp(text.section(u' ', 1));
            entries.append(entry);
        }
        // find takes only the entries; each row's time reaches the test through the manual clock
        // set above.
        const std::optional<ForgottenCheckOut> found = ForgottenCheckOut::find(entries);
        QCOMPARE(found ? found->text() : QString(), notice);
    }

    void forgottenCheckOutFromTheLocalTableAlone()
    {
        // Offline on the next morning: nothing from the server, the local rows say it.
        storeLocal({"E7 time_in 2025-03-03T08:57:10.000 sent"});
        KnownTaps taps(*m_db);
        await(taps.reloadLocal(employee));
        // all() holds the previous day's rows as well, which lets find work from the local table
        // with no server list at all.
        const std::optional<ForgottenCheckOut> found = ForgottenCheckOut::find(taps.all());
        QVERIFY(found);
        QCOMPARE(found->text(), u"You did not check out on Monday, 3 March (checked in at 08:57)."_s);
        // Its check-out, still waiting to be sent, closes it.
        storeLocal({"E7 time_out 2025-03-03T17:05:00.000 waiting"});
        await(taps.reloadLocal(employee));
        // A waiting check-out closes the day just as a sent one would.
        QVERIFY(!ForgottenCheckOut::find(taps.all()));
    }
};

QTEST_GUILESS_MAIN(TestKnownTaps)
#include "tst_knowntaps.moc"
