/*
 * Integration tests drive a CalendarPageState against a local DevServer, with a ManualClock and
 * TestServices standing in for settings, the database, connectivity, background work and timings.
 * init restarts the server with an empty database and one seeded employee. It then starts the
 * clock at 08:55 on Tuesday 4 March 2025 and writes that employee's sign-in settings. Each test
 * opens a page, injects faults on server paths, moves the clock or taps the buttons. It then
 * checks the requests the server logged, the signals emitted, the stored settings and the page's
 * derived day state. cleanup waits for background work to finish before destroying the services
 * and the clock.
 */
#include "attendance/attendancekeys.h"
#include "awaittask.h"
#include "calendar/calendarkeys.h"
#include "calendar/calendarpagestate.h"
#include "calendar/daydetails.h"
#include "calendar/dayfacts.h"
#include "calendar/monthgrid.h"
#include "calendar/todaycache.h"
#include "core/datetimeformat.h"
#include "devserver.h"
#include "diagnosticscapture.h"
#include "localzone.h"
#include "manualclock.h"
#include "signin/signinkeys.h"
#include "testhttp.h"
#include "testservices.h"

#include <QCoroTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The seeded employee's id. init also writes it to settings, and it is stored with each tap held
// on the server.
const QString employee = u"E7"_s;
// Server paths whose requests the tests count and whose replies they fault.
const QString logsPath = u"/api/get_logs.php"_s;
const QString markPath = u"/api/mark_attendance.php"_s;
const QString shiftPath = u"/api/get_shift_time.php"_s;
const QString recordPath = u"/api/record_login.php"_s;
const QDate day(2025, 3, 4); // a Tuesday
} // namespace

class TestCalendarPageState : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole suite; init stops it, deletes its database files and starts it again.
    DevServer m_server;
    std::unique_ptr<TestServices> m_env;
    std::unique_ptr<ManualClock> m_clock;

    // Reaches the settings store owned by the current TestServices.
    SettingsStore &settings() { return *m_env->settings; }
    // A page as the navigator makes it, initialised and done with its start-up loading.
    std::unique_ptr<CalendarPageState> openPage()
    {
        // Waiting first for some background work to appear keeps waitIdle from returning before
        // start-up loading has even been queued. If nothing ever starts, the wait simply times out
        // and the idle wait still runs.
        auto page = std::make_unique<CalendarPageState>(m_env->app());
        page->initialize();
        [[maybe_unused]] const bool started =
            QTest::qWaitFor([this] { return m_env->background.count() > 0; });
        waitIdle();
        return page;
    }
    void waitIdle()
    {
        // Idle means no background task is running and the attendance manager is idle, allowing up
        // to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(m_env->background.count() == 0 && m_env->attendance.isIdle(), 10000);
    }
    // A tap the server already holds, stored directly.
    void serverHolds(const QString &type, const QDateTime &moment)
    {
        // Posts a form-encoded tap to the server, as the app would, with the timestamp text
        // percent-encoded. The server must answer 200, or the test fails at once.
        const auto reply =
            httpPost(m_server.baseUrl() + markPath,
                     "employee_id=" + employee.toUtf8() + "&type=" + type.toUtf8() +
                         "&timestamp=" + QUrl::toPercentEncoding(DateTimeFormat::toTimestampText(moment)),
                     "application/x-www-form-urlencoded");
        QCOMPARE(reply.status, 200);
    }
    // Lists the paths of the requests the server recorded since it started or was last reset, in
    // arrival order.
    QStringList paths()
    {
        QStringList found;
        for (const QJsonValue &request : m_server.requests())
            found.append(request[u"path"].toString());
        return found;
    }
    qsizetype count(const QString &path) { return paths().count(path); }
    void storeLocal(const QString &type, const QDateTime &moment, bool synced)
    {
        // A record with no id. The synced flag decides whether the row still counts as waiting to
        // be sent.
        QVERIFY(await(m_env->database.insertRecord({std::nullopt, employee, type, moment, synced})).ok());
    }
    // Collects the range query of each summary request, such as "2025-03-01 - 2025-03-05", to show
    // which months were asked for.
    QStringList summaryRanges()
    {
        QStringList ranges;
        for (const QJsonValue &request : m_server.requests())
            if (request[u"path"].toString() == u"/api/status.php")
                ranges.append(request[u"query"][u"range"].toString());
        return ranges;
    }
    static DayFacts factsOf(const CalendarPageState &page, QDate date)
    {
        // Reads the facts as the page would at the clock's current time.
        return DayFactsReader(page, Clock::currentDateTime()).facts(date);
    }
    // Lets the page's clock tick a few times, so that "nothing more happened" means something.
    void letTheClockTick(CalendarPageState &page)
    {
        // Spies on the page's timer named "pageClock". After three ticks it waits for idle, so
        // work started by those ticks has also finished.
        QSignalSpy ticks(page.findChild<QTimer *>(u"pageClock"_s), &QTimer::timeout);
        QTRY_VERIFY(ticks.size() >= 3);
        waitIdle();
    }

private slots:
    void init()
    {
        // A server with an empty log for every test.
        m_server.stop();
        // Removes the server's database file together with its -wal and -shm companions, so no
        // earlier test's taps remain.
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(m_server.databasePath() + suffix);
        // On failure, the server's output becomes the failure message.
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        QVERIFY(m_server.seedEmployees({QJsonObject{{"employee_id", employee},
                                                    {"username", "ann"},
                                                    {"password", "pw"},
                                                    {"firstname", "Ann"},
                                                    {"lastname", "Lee"},
                                                    {"shift_start", "09:00:00"}}}));
        // The clock starts five minutes before the seeded 09:00 shift, so a tap at this time is
        // not late.
        m_clock = std::make_unique<ManualClock>(QDateTime(day, QTime(8, 55)));
        m_env = std::make_unique<TestServices>(m_server.baseUrl());
        // A short delay keeps the lock that follows a check-out from slowing the tests.
        m_env->timings.lockAfterCheckOut = 50ms;
        settings().writeString(SettingsKeys::employeeId, employee);
        settings().writeString(SettingsKeys::username, u"ann"_s);
        settings().writeString(SettingsKeys::firstName, u"Ann"_s);
        settings().writeString(SettingsKeys::lastName, u"Lee"_s);
    }
    void cleanup()
    {
        // Background tasks must finish before the services they use are destroyed.
        waitIdle();
        m_env.reset();
        m_clock.reset();
    }

    // ---- skeleton ----------------------------------------------------------------------

    void nameChip_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("chip");
        // The full name is shown only when both parts are stored; otherwise the chip falls back to
        // the employee id.
        QTest::newRow("both") << u"Ann"_s << u"Lee"_s << u"Ann Lee"_s;
        QTest::newRow("first only") << u"Ann"_s << QString() << u"ID: E7"_s;
        QTest::newRow("neither") << QString() << QString() << u"ID: E7"_s;
    }
    void nameChip()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, chip);
        settings().remove(SettingsKeys::firstName);
        settings().remove(SettingsKeys::lastName);
        if (!first.isEmpty())
            settings().writeString(SettingsKeys::firstName, first);
        if (!last.isEmpty())
            settings().writeString(SettingsKeys::lastName, last);
        CalendarPageState page(m_env->app());
        // The id is read during loading, so before loadOnStart the chip has an empty id.
        QCOMPARE(page.nameChipText(), u"ID: "_s); // nothing loaded yet
        await(page.loadOnStart());
        QCOMPARE(page.nameChipText(), chip);
    }

    void layoutWidth()
    {
        // 600 is the smallest wide width.
        QVERIFY(CalendarPageState::isWideLayout(600));
        QVERIFY(!CalendarPageState::isWideLayout(599));
        // Columns that need more room than there is: one column.
        QVERIFY(!CalendarPageState::isWideLayout(700, 701));
        // The second argument is the width the columns need, and it must fit. 700 is too narrow
        // for 701, while 701 fits 701. A width under 600 is never wide, even when the columns
        // would fit.
        QVERIFY(CalendarPageState::isWideLayout(701, 701));
        QVERIFY(!CalendarPageState::isWideLayout(599, 500));
    }

    void startUpLoadsEverythingAndArmsTheManager()
    {
        auto page = openPage();
        QVERIFY(m_env->attendance.isStarted());
        QCOMPARE(page->nameChipText(), u"Ann Lee"_s);
        QVERIFY(!page->isLoading());
        // Every loader asked the server once; requests travel on parallel connections, so the
        // order they arrive in is not the order they left in.
        const QStringList sent = paths();
        for (const QString &path :
             {logsPath, u"/api/status.php"_s, u"/api/get_schedules.php"_s, u"/api/get_off_days.php"_s,
              u"/api/get_alternate_off.php"_s, u"/api/annual_leave.php"_s, u"/api/get_annual_leave.php"_s})
            QVERIFY2(sent.contains(path), qPrintable(path));
        // The log list is asked for twice during start-up, while each other list is asked for at
        // least once.
        QCOMPARE(sent.count(logsPath), 2);
        QVERIFY(sent.count(u"/api/ping.php"_s) >= 2); // the manager's own check and the sync step
    }

    void disposalStopsTheManagerClockAndWatch()
    {
        auto page = openPage();
        QPointer<QTimer> clock = page->findChild<QTimer *>(u"pageClock"_s);
        QVERIFY(clock && clock->isActive());
        // Destroying the page stops the manager and deletes the page's clock timer, which the
        // QPointer then reads as null.
        page.reset();
        QVERIFY(!m_env->attendance.isStarted());
        QVERIFY(!clock);
        // Clears the server's recorded requests and faults, so later counts see only what follows.
        m_server.reset();
        // Going offline and back online is a connectivity change that a live page would react to.
        m_env->connectivity.setKind(ConnectionKind::None);
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        // A watched change would have started the page's sync step at once.
        QCOMPARE(m_env->background.count(), 0);
    }

    // ---- today's entries ---------------------------------------------------------------

    void dayStatusRule_data()
    {
        QTest::addColumn<QStringList>("entries"); // "type formatted"
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("timeIn");
        QTest::addColumn<QString>("timeOut");
        // Present needs both a check-in and a check-out. The first check-in gives 09:02 and the
        // last check-out gives 18:01.
        QTest::newRow("two pairs") << QStringList{"time_in 09:02", "time_out 12:00", "time_in 13:00",
                                                  "time_out 18:01"}
                                   << "Present"
                                   << "09:02"
                                   << "18:01";
        QTest::newRow("check-ins only") << QStringList{"time_in 09:02", "time_in 13:00"} << "Absent"
                                        << "09:02"
                                        << "--";
        QTest::newRow("nothing") << QStringList{} << "Absent"
                                 << "--"
                                 << "--";
        // Types other than time_in and time_out are ignored. A lone check-out still leaves the day
        // Absent, but its time is shown.
        QTest::newRow("other types skipped") << QStringList{"break 10:00", "time_out 17:00"} << "Absent"
                                             << "--"
                                             << "17:00";
    }
    void dayStatusRule()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, status);
        QFETCH(QString, timeIn);
        QFETCH(QString, timeOut);
        QList<LogEntry> list;
        for (const QString &text : entries) {
            LogEntry entry;
            entry.type = text.section(u' ', 0, 0);
            // formattedTime is the rest of the line, copied into the record's time fields
            // unchanged.
            entry.formattedTime = text.section(u' ', 1);
            list.append(entry);
        }
        QCOMPARE(DayRecord::fromEntries(list), (DayRecord{status, timeIn, timeOut}));
    }

    void serverEntriesShowInOrderAndFillTheCache()
    {
        serverHolds(u"time_out"_s, QDateTime(day, QTime(12, 0)));
        // The fourth QTime argument is 40 milliseconds, which shows up as ".040" in the cached
        // timestamp.
        serverHolds(u"time_in"_s, QDateTime(day, QTime(8, 2, 3, 40)));
        serverHolds(u"time_in"_s, QDateTime(day.addDays(-1), QTime(9, 0)));
        auto page = openPage();
        // Entries posted out of order come back in time order, and yesterday's check-in is not
        // among today's.
        const QList<LogEntry> today = page->todaysEntries();
        QCOMPARE(today.size(), 2);
        QCOMPARE(today[0].type, u"time_in"_s);
        QCOMPARE(today[1].type, u"time_out"_s);
        QCOMPARE(page->attendanceData().value(day),
                 (DayRecord{u"Present"_s, u"08:02:03 AM"_s, u"12:00:00 PM"_s}));
        QCOMPARE(page->attendanceLogs().value(day.addDays(-1)).size(), 1);
        // The cache: members in their fixed order, today only.
        QCOMPARE(*settings().readString(SettingsKeys::todayEntriesDate(employee)),
                 u"2025-03-04T00:00:00.000"_s);
        const QString entries = *settings().readString(SettingsKeys::todayEntries(employee));
        // The cached entries are JSON whose members keep a fixed order (id, employee_id, type,
        // timestamp, formatted_time), so plain text matching works.
        QVERIFY2(entries.startsWith(uR"([{"id":)"_s), qPrintable(entries));
        QVERIFY2(
            entries.contains(
                uR"(,"employee_id":"E7","type":"time_in","timestamp":"2025-03-04T08:02:03.040","formatted_time":"08:02:03 AM"},{"id":)"_s),
            qPrintable(entries));
        QCOMPARE(*settings().readString(SettingsKeys::todayAttendance(employee)),
                 uR"({"status":"Present","timeIn":"08:02:03 AM","timeOut":"12:00:00 PM"})"_s);
    }

    void cacheServesAnOfflineRestartTheSameDayOnly()
    {
        serverHolds(u"time_in"_s, QDateTime(day, QTime(8, 30)));
        openPage().reset();
        // "drop" with count −1 makes every later log request fail without an answer, so only the
        // same-day cache can supply entries.
        m_server.setFault(logsPath, {{"drop", true}, {"count", -1}});
        auto again = openPage();
        QCOMPARE(again->todaysEntries().size(), 1);
        QCOMPARE(again->attendanceData().value(day).timeIn, u"08:30:00 AM"_s);
        again.reset();

        // On the next day the cache is ignored, so nothing from 4 March appears as today's.
        m_clock->set(QDateTime(day.addDays(1), QTime(8, 0)));
        auto nextDay = openPage();
        QVERIFY(nextDay->todaysEntries().isEmpty());
    }

    void latestServerCheckOutTurnsTheButtonsToCheckIn()
    {
        // The local state says the last tap was an 08:00 check-in. The server's latest entry, an
        // 08:50 check-out, must win.
        settings().writeString(SettingsKeys::attStateLastType(employee, day), u"time_in"_s);
        settings().writeString(SettingsKeys::attStateLastTs(employee, day), u"2025-03-04T08:00:00.000"_s);
        serverHolds(u"time_in"_s, QDateTime(day, QTime(8, 0)));
        serverHolds(u"time_out"_s, QDateTime(day, QTime(8, 50)));
        auto page = openPage();
        QCOMPARE(page->buttonState(), AttendanceButtonState::canCheckIn);
    }

    void badCacheAndBadEntriesAreSkipped()
    {
        settings().writeString(SettingsKeys::todayEntriesDate(employee), u"2025-03-04T00:00:00.000"_s);
        // Both cache entries are unreadable, but they must not stop the request to the server.
        settings().writeString(SettingsKeys::todayEntries(employee), u"[{broken"_s);
        settings().writeString(SettingsKeys::todayAttendance(employee), u"{}"_s);
        // Of these four entries, index 1 has an unreadable timestamp and index 2 has a non-string
        // formatted_time, so only the entries with ids 1 and 4 are kept. The printed lines count
        // entries from zero.
        const QByteArray body = R"({"status":"success","data":[
            {"id":1,"employee_id":"E7","type":"time_in","timestamp":"2025-03-04T08:10:00.000","formatted_time":"08:10"},
            {"id":2,"employee_id":"E7","type":"time_out","timestamp":"yesterday","formatted_time":"x"},
            {"id":3,"employee_id":"E7","type":"time_out","timestamp":"2025-03-04T08:40:00.000","formatted_time":7},
            {"id":4,"employee_id":"E7","type":"time_out","timestamp":"2025-03-04T08:50:00.000","formatted_time":"08:50"}]})";
        m_server.setFault(logsPath, {{"status", 200}, {"body", QString::fromUtf8(body)}, {"count", -1}});
        DiagnosticsCapture printed;
        auto page = openPage();
        QCOMPARE(count(logsPath), 2); // the bad cache did not stop the request
        const QList<LogEntry> today = page->todaysEntries();
        QCOMPARE(today.size(), 2);
        QCOMPARE(today[1].formattedTime, u"08:50"_s);
        QVERIFY(printed.hasPrefix(u"Error fetching attendance data: cached day record skipped"_s));
        QVERIFY(printed.hasPrefix(u"Error fetching attendance data: entry 1 skipped: Invalid date format"_s));
        QVERIFY(printed.hasPrefix(u"Error fetching attendance data: entry 2 skipped"_s));
    }

    void logsAskedForBeforeATapDoNotHideIt()
    {
        auto page = openPage();
        // This reply is empty and comes 400 ms late. It must not wipe out the check-in made while
        // it was on its way.
        m_server.setFault(
            logsPath, {{"status", 200}, {"body", R"({"status":"success","data":[]})"}, {"delay_ms", 400}});
        auto stale = page->fetchTbleAttendanceData(); // asked for before the tap, answered after it
        m_clock->set(QDateTime(day, QTime(8, 58)));
        await(page->markTimeIn());
        QCOMPARE(page->todaysEntries().size(), 1);
        QCoro::waitFor(stale);
        QCOMPARE(page->todaysEntries().size(), 1);
    }

    // Today with only a check-in is Present both in the details and on the cell, whereas a past
    // day with a lone check-in is missing its check-out.
    void todayWithACheckInIsPresent()
    {
        serverHolds(u"time_in"_s, QDateTime(day.addDays(-1), QTime(9, 0)));
        serverHolds(u"time_in"_s, QDateTime(day, QTime(8, 0)));
        auto page = openPage();
        const QDateTime now = m_clock->now();
        const DayDetails details = DayDetails::forSelectedDay(*page, now);
        QCOMPARE(details.status, u"Present"_s);
        QCOMPARE(details.pill, DayState::Present);
        // Another day is selected first, because selection would otherwise override the background
        // being checked.
        page->selectDay(day.addDays(-1));
        const DayFacts today = factsOf(*page, day);
        QVERIFY(!today.missingCheckOut);
        QCOMPARE(DayCell::describe(today).background, DayState::Present);
        QCOMPARE(accessibleDayName(today), u"4 March 2025, Present"_s);
        // The day before, left without a check-out, still says so.
        page->selectDay(day);
        const DayFacts yesterday = factsOf(*page, day.addDays(-1));
        QVERIFY(yesterday.missingCheckOut);
        QCOMPARE(DayCell::describe(yesterday).background, DayState::MissingCheckOut);
    }

    void theFallBackHourKeepsTheTapsInTheirOrder()
    {
        // The process's local zone is New York while this object lives.
        const LocalZone newYork("America/New_York");
        const QDate fallBack(2025, 11, 2);
        // A check-in in summer time, a check-out two minutes later in winter time.
        serverHolds(u"time_in"_s, QDateTime(fallBack, QTime(1, 59, 40)));
        serverHolds(u"time_out"_s, QDateTime(fallBack, QTime(1, 1, 37)));
        // The day after fall-back, so 2 November is a finished, past day.
        m_clock->set(QDateTime(fallBack.addDays(1), QTime(10, 0)));
        auto page = openPage();
        page->selectDay(fallBack);
        const DayDetails details = DayDetails::forSelectedDay(*page, m_clock->now());
        QCOMPARE(details.records.size(), 2);
        // The check-in must come first even though its wall-clock time is later, so the pair
        // closes the day and the cell gets no warning marker.
        QVERIFY(details.records[0].checkIn && !details.records[1].checkIn);
        QCOMPARE(details.status, u"Present"_s);
        page->selectDay(fallBack.addDays(1));
        const DayFacts facts = factsOf(*page, fallBack);
        QVERIFY(!facts.missingCheckOut);
        const DayCell cell = DayCell::describe(facts);
        QCOMPARE(cell.background, DayState::Present);
        QVERIFY(cell.markers.isEmpty());
    }

    void legacyTapListFillsToday()
    {
        // The legacy format is a list of "type|timestamp" strings stored under the key for the
        // day.
        settings().writeStringList(SettingsKeys::legacyAttendance(day),
                                   {u"time_in|2025-03-04T08:31:02.000"_s});
        CalendarPageState page(m_env->app());
        await(page.loadOnStart());
        await(page.loadLocalAttendanceData());
        // The legacy check-in alone gives Present, with the time shown as HH:mm:ss and "--" for
        // the check-out.
        QCOMPARE(page.attendanceData().value(day), (DayRecord{u"Present"_s, u"08:31:02"_s, u"--"_s}));
    }

    void waitingTapsCountForTheirDay()
    {
        // A day worked offline, its taps still in the local table; the server's list unread.
        storeLocal(u"time_in"_s, QDateTime(day.addDays(-1), QTime(8, 57)), false);
        storeLocal(u"time_out"_s, QDateTime(day.addDays(-1), QTime(17, 5)), false);
        // Offline, with log requests dropped, the page has only the local table for 3 March.
        m_env->connectivity.setKind(ConnectionKind::None);
        m_server.setFault(logsPath, {{"drop", true}, {"count", -1}});
        auto page = openPage();
        const QList<LogEntry> yesterday = page->entriesOn(day.addDays(-1));
        QCOMPARE(yesterday.size(), 2);
        // Unsent taps still count for their day: it is Present with no missing check-out, so no
        // forgotten check-out is reported.
        QVERIFY(yesterday[0].isWaiting() && yesterday[1].isWaiting());
        const DayFacts facts = factsOf(*page, day.addDays(-1));
        QCOMPARE(facts.status, u"Present"_s);
        QVERIFY(!facts.missingCheckOut);
        QVERIFY(!page->forgottenCheckOut());
    }

    void forgottenCheckOutStaysUntilDismissed()
    {
        // A synced check-in yesterday with no check-out, and no server list to contradict it.
        storeLocal(u"time_in"_s, QDateTime(day.addDays(-1), QTime(8, 57)), true);
        m_server.setFault(logsPath, {{"drop", true}, {"count", -1}});
        auto page = openPage();
        QVERIFY(page->forgottenCheckOut());
        QCOMPARE(page->forgottenCheckOut()->text(),
                 u"You did not check out on Monday, 3 March (checked in at 08:57)."_s);
        // Nothing is made up for it.
        QCOMPARE(count(markPath), 0);
        // Even after several clock ticks the notice stays; only dismissing it removes it.
        letTheClockTick(*page);
        QVERIFY(page->forgottenCheckOut());

        QSignalSpy changed(page.get(), &CalendarPageState::forgottenCheckOutChanged);
        // Dismissing emits the change signal once. The dismissal is remembered, so a new page does
        // not raise the notice again.
        page->dismissForgottenCheckOut();
        QCOMPARE(changed.size(), 1);
        QVERIFY(!page->forgottenCheckOut());
        page.reset();
        QVERIFY(!openPage()->forgottenCheckOut());
    }

    void forgottenCheckOutFromTheServersCopyOfAnEarlierDay()
    {
        // A late check-in goes to the server alone; offline the next day only the copy of its
        // list knows it.
        m_clock->set(QDateTime(day.addDays(-1), QTime(9, 20)));
        // The check-in exists only on the server. The first page reads it and keeps the copy that
        // the offline page relies on the next day.
        serverHolds(u"time_in"_s, m_clock->now());
        openPage().reset();
        m_clock->set(QDateTime(day, QTime(8, 0)));
        m_server.setFault(logsPath, {{"drop", true}, {"count", -1}});
        auto page = openPage();
        QVERIFY(page->todaysEntries().isEmpty());
        QVERIFY(page->forgottenCheckOut());
        QCOMPARE(page->forgottenCheckOut()->checkIn, QDateTime(day.addDays(-1), QTime(9, 20)));
    }

    void aNewDayTellsOfTheCheckOutForgotten()
    {
        // A 5 ms page tick lets the midnight change be seen quickly.
        m_env->timings.pageTick = 5ms;
        m_clock->set(QDateTime(day, QTime(22, 0)));
        serverHolds(u"time_in"_s, m_clock->now());
        // One second before midnight, an evening check-in on the same day is not yet forgotten.
        m_clock->set(QDateTime(day, QTime(23, 59, 59)));
        auto page = openPage();
        QVERIFY(!page->forgottenCheckOut());
        QSignalSpy moved(page.get(), &CalendarPageState::todayChanged);
        // Crossing midnight emits todayChanged once and raises the notice for the 22:00 check-in.
        m_clock->set(QDateTime(day.addDays(1), QTime(0, 0, 1)));
        QTRY_COMPARE(moved.size(), 1);
        QVERIFY(page->forgottenCheckOut());
        QCOMPARE(page->forgottenCheckOut()->checkIn, QDateTime(day, QTime(22, 0)));
        waitIdle();
        // A check-out after midnight (from another computer) closes the night's check-in.
        serverHolds(u"time_out"_s, QDateTime(day.addDays(1), QTime(0, 30)));
        // After the page reloads, a check-out at 00:30 on the next day closes the night's check-in
        // and clears the notice.
        await(page->fetchAttendanceData());
        QVERIFY(!page->forgottenCheckOut());
    }

    // ---- check-in ----------------------------------------------------------------------

    void lateness_data()
    {
        QTest::addColumn<QTime>("tap");
        // Lateness is in whole minutes past the 09:00 shift start.
        QTest::addColumn<int>("lateMinutes"); // -1: recorded directly
        // 7½ minutes late still counts as on time, while 09:08 counts as 8 minutes late, so the
        // cut-off lies between the two.
        QTest::newRow("09:07:30 on time") << QTime(9, 7, 30) << -1;
        QTest::newRow("09:08:00 late") << QTime(9, 8) << 8;
        QTest::newRow("08:50 early") << QTime(8, 50) << -1;
    }
    void lateness()
    {
        QFETCH(QTime, tap);
        QFETCH(int, lateMinutes);
        auto page = openPage();
        std::optional<LateArrival> asked;
        // Stands in for the late-reason screen. It records the arrival it is given and returns at
        // once.
        page->workday().setLateReasonOpener([&asked](LateArrival arrival) -> QCoro::Task<> {
            asked = arrival;
            co_return;
        });
        m_clock->set(QDateTime(day, tap));
        await(page->markTimeIn());
        // An on-time tap is sent and recorded by the page itself. A late tap is handed to the
        // screen, and the page neither sends it nor sets the last check-in time.
        if (lateMinutes < 0) {
            QVERIFY(!asked);
            QCOMPARE(count(markPath), 1);
            QCOMPARE(page->lastCheckInTime(), m_clock->now());
        } else {
            QVERIFY(asked);
            QCOMPARE(asked->employeeId, employee);
            QCOMPARE(asked->lateness.scheduledTime, u"09:00:00"_s);
            QCOMPARE(asked->lateness.day, day);
            QCOMPARE(asked->lateness.minutes, qint64(lateMinutes));
            QCOMPARE(count(markPath), 0); // the late screen sends it
            QVERIFY(!page->lastCheckInTime());
        }
        // Whichever way the check-in went on, the tap is remembered: the buttons say checked in.
        QCOMPARE(page->buttonState(), AttendanceButtonState::checkedInTooRecent);
        QVERIFY(!page->isProcessing());
    }

    void lateButRecordedDirectly_data()
    {
        QTest::addColumn<bool>("checkedInToday");
        QTest::addColumn<bool>("shiftUnknown");
        // The late screen is skipped in two cases: when the day already has a check-in, or when
        // the shift time cannot be read.
        QTest::newRow("already checked in today") << true << false;
        QTest::newRow("shift time unreachable") << false << true;
    }
    void lateButRecordedDirectly()
    {
        QFETCH(bool, checkedInToday);
        QFETCH(bool, shiftUnknown);
        if (checkedInToday) {
            serverHolds(u"time_in"_s, QDateTime(day, QTime(8, 0)));
            serverHolds(u"time_out"_s, QDateTime(day, QTime(8, 30)));
        }
        auto page = openPage();
        bool asked = false;
        page->workday().setLateReasonOpener([&asked](LateArrival) -> QCoro::Task<> {
            asked = true;
            co_return;
        });
        if (shiftUnknown)
            m_server.setFault(shiftPath, {{"status", 500}, {"body", "{}"}});
        m_clock->set(QDateTime(day, QTime(10, 0)));
        await(page->markTimeIn());
        QVERIFY(!asked);
        // The two taps posted by serverHolds are subtracted, leaving only the page's own request.
        QCOMPARE(count(markPath) - (checkedInToday ? 2 : 0), 1);
    }

    void lateWithoutTheScreenIsRecordedWithALine()
    {
        // No late-reason opener is set, so the late 09:30 tap is sent directly and a line is
        // printed.
        auto page = openPage();
        m_clock->set(QDateTime(day, QTime(9, 30)));
        DiagnosticsCapture printed;
        await(page->markTimeIn());
        QVERIFY(printed.has(u"Late reason screen not available: recording the late check-in directly"_s));
        QCOMPARE(count(markPath), 1);
    }

    void lateCheckInSubmittedReloadsToday()
    {
        auto page = openPage();
        Workday *workday = &page->workday();
        std::optional<Workday::LateCheckIn::Outcome> sent;
        // As the screen does once the reason passed; the server's clock is not the test's, so the
        // entry it makes is stored here at the test's time.
        workday->setLateReasonOpener([this, workday, &sent](LateArrival arrival) -> QCoro::Task<> {
            // Stores the entry at the test clock's time first. The mark path then answers success
            // without adding a second entry.
            serverHolds(u"time_in"_s, m_clock->now());
            m_server.setFault(markPath, {{"status", 200}, {"body", R"({"status":"success"})"}});
            const QString reason = u"Car broke down on the highway"_s;
            const Workday::LateCheckIn result = co_await workday->sendLateCheckIn(arrival, reason);
            sent = result.outcome;
        });
        m_clock->set(QDateTime(day, QTime(9, 20)));
        await(page->markTimeIn());
        waitIdle();
        QCOMPARE(sent, Workday::LateCheckIn::Outcome::Accepted);
        QString lateBody;
        for (const QJsonValue &request : m_server.requests())
            if (request[u"path"].toString() == markPath)
                lateBody = request[u"body"].toString();
        // 09:20 against the 09:00 shift gives "Late by 20 min.", percent-encoded in the form body.
        QVERIFY2(lateBody.contains(u"&description=Late%20by%2020%20min."_s), qPrintable(lateBody));
        QCOMPARE(page->todaysEntries().size(), 1);
        QCOMPARE(page->buttonState(), AttendanceButtonState::checkedInTooRecent);
        QVERIFY(AttendanceLocalState::isWithinCooldown(settings(), employee));
    }

    void lateScreenOpenWhenKilledKeepsTheDayCheckedIn()
    {
        // Killed while the screen is open: it never returns and sends nothing.
        auto page = openPage();
        bool screenOpen = false;
        page->workday().setLateReasonOpener([&screenOpen](LateArrival) -> QCoro::Task<> {
            screenOpen = true;
            // Sleeps for an hour, standing in for a screen that never returns.
            co_await QCoro::sleepFor(std::chrono::hours(1));
        });
        m_clock->set(QDateTime(day, QTime(9, 20)));
        auto tap = page->markTimeIn();
        QTRY_VERIFY(screenOpen);
        // While the screen is open, the button already shows the day as checked in.
        QCOMPARE(page->buttons().checkIn.label, u"Checked In ✓"_s);

        // What a new process reads from the disk: checked in, no second check-in.
        const SettingsStore reread(settings().location());
        QCOMPARE(AttendanceLocalState::readState(reread, employee),
                 AttendanceButtonState::checkedInTooRecent);
        // A second page over the same services finds the check-in disabled, so its tap sends
        // nothing. After 30 minutes it offers the check-out.
        CalendarPageState restarted(m_env->app());
        restarted.loadButtonState();
        QCOMPARE(restarted.buttons().checkIn.label, u"Checked In ✓"_s);
        QVERIFY(!restarted.buttons().checkIn.enabled);
        await(restarted.markTimeIn());
        m_clock->advanceMs(30 * 60 * 1000);
        restarted.loadButtonState();
        QCOMPARE(restarted.buttonState(), AttendanceButtonState::canCheckOut);
        QCOMPARE(count(markPath), 0);
        page.reset();
    }

    void offlineCheckIn()
    {
        auto page = openPage();
        m_env->connectivity.setKind(ConnectionKind::None);
        // Offline, the tap is saved locally, one notice says it will sync later, and the 30-minute
        // check-out wait starts.
        QSignalSpy notices(page.get(), &CalendarPageState::syncNotificationRequested);
        await(page->markTimeIn());
        QCOMPARE(notices.size(), 1);
        const auto result = notices[0][0].value<AttendanceResult>();
        QCOMPARE(
            result.message,
            u"No network connection. Saved locally and will sync when online with original timestamp."_s);
        QCOMPARE(page->buttonState(), AttendanceButtonState::checkedInTooRecent);
        QCOMPARE(page->buttons().checkIn.label, u"Checked In ✓"_s);
        QCOMPARE(page->buttons().hint, u"⏱ Check Out available after 30 minutes"_s);
        QVERIFY(page->lastCheckInTime());
        QCOMPARE(count(markPath), 0);
    }

    void aSecondTapDuringTheFirstDoesNothing()
    {
        auto page = openPage();
        // Delaying the shift request by 300 ms keeps the first tap in progress long enough for the
        // second tap to arrive.
        m_server.setFault(shiftPath, {{"delay_ms", 300}});
        auto first = page->markTimeIn();
        QVERIFY(page->isProcessing());
        QCOMPARE(page->buttons().checkIn.label, u"Checking In..."_s);
        QVERIFY(!page->buttons().checkOut.enabled);
        // The second tap returns at once, and only one mark request is ever made.
        await(page->markTimeIn());
        QCoro::waitFor(first);
        QCOMPARE(count(markPath), 1);
    }

    void unstoredCheckInIsSaidAndForgotten()
    {
        auto page = openPage();
        // The database is opened first, so the single injected failure lands on saving the tap
        // rather than on opening.
        QVERIFY(await(m_env->database.database()).ok());
        m_env->databaseGate.failAccess(1);
        QSignalSpy messages(page.get(), &CalendarPageState::messageRequested);
        await(page->markTimeIn());
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0][0].toString().startsWith(
            u"Check-in not saved: Error saving attendance record: injected"_s));
        QCOMPARE(messages[0][1].value<Severity>(), Severity::Error);
        // The unsaved tap is forgotten: the state is back to check-in and no last-tap setting
        // remains.
        QCOMPARE(page->buttonState(), AttendanceButtonState::canCheckIn);
        QVERIFY(!settings().contains(SettingsKeys::attStateLastType(employee, day)));
    }

    // ---- the clock ---------------------------------------------------------------------

    void acrossMidnightTodayMovesOn()
    {
        // Just before midnight with a fast tick, so crossing midnight moves both today and the
        // selected date.
        m_env->timings.pageTick = 5ms;
        m_clock->set(QDateTime(day, QTime(23, 59, 59)));
        auto page = openPage();
        QSignalSpy moved(page.get(), &CalendarPageState::todayChanged);
        m_clock->set(QDateTime(day.addDays(1), QTime(0, 0, 1)));
        QTRY_COMPARE(moved.size(), 1);
        QCOMPARE(page->today(), day.addDays(1));
        QCOMPARE(page->selectedDate().date(), day.addDays(1));
    }

    void midnightIntoANewMonth_data()
    {
        QTest::addColumn<bool>("monthChosen");
        QTest::newRow("the current month shown") << false;
        QTest::newRow("a month the employee chose") << true;
    }
    void midnightIntoANewMonth()
    {
        QFETCH(bool, monthChosen);
        m_env->timings.pageTick = 5ms;
        // New Year's Eve, so midnight also starts a new month and a new year.
        m_clock->set(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
        auto page = openPage();
        if (monthChosen) {
            // With a chosen month, November stays shown across midnight.
            page->previousMonth();
            waitIdle();
        }
        m_server.reset();
        // A summary still on its way at midnight, answered after the new month's.
        m_server.setFault(u"/api/status.php"_s,
                          {{"status", 200},
                           {"body", R"({"success":true,"data":{"attendance_summary":{"present_days":99}}})"},
                           {"delay_ms", 400}});
        // Asked before midnight, so it belongs to December, or to November when that month was
        // chosen.
        QCoro::Task<> lateSummary = page->fetchMonthlyAttendanceSummary();
        QSignalSpy moved(page.get(), &CalendarPageState::todayChanged);
        m_clock->set(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)));
        QTRY_COMPARE(moved.size(), 1);
        QCoro::waitFor(lateSummary);
        letTheClockTick(*page);

        QCOMPARE(page->today(), QDate(2026, 1, 1));
        QCOMPARE(page->selectedDate().date(), QDate(2026, 1, 1));
        QCOMPARE(count(logsPath), 1); // today's entries again
        QVERIFY(!page->isSummaryLoading());
        // The late reply counts only for the month it was asked for, if that is still shown.
        const int present = page->monthlySummary()[u"attendance_summary"_s][u"present_days"_s].toInt();
        // The 99 is kept only in the chosen case, where November is still shown. In the other
        // case, December's reply is dropped once January is shown.
        QCOMPARE(present == 99, monthChosen);
        if (monthChosen) {
            QCOMPARE(page->currentMonth(), QDate(2025, 11, 1));
            // Only the late November request was made, and the month lists were not reloaded,
            // because the shown month did not change.
            QCOMPARE(summaryRanges(), QStringList{u"2025-11-01 - 2025-11-30"_s});
            QCOMPARE(count(u"/api/get_schedules.php"_s), 0);
        } else {
            QCOMPARE(page->currentMonth(), QDate(2026, 1, 1));
            // January's range runs from the 1st to today, so on 1 January it is a single day. Each
            // month list is loaded once for the new month.
            QCOMPARE(summaryRanges(),
                     (QStringList{u"2025-12-01 - 2025-12-31"_s, u"2026-01-01 - 2026-01-01"_s}));
            for (const QString &list : {u"/api/get_schedules.php"_s, u"/api/get_off_days.php"_s,
                                        u"/api/get_alternate_off.php"_s, u"/api/get_annual_leave.php"_s})
                QVERIFY2(count(list) == 1, qPrintable(list));
        }
    }

    void aDaylightSavingDayIsOneDay()
    {
        const LocalZone newYork("America/New_York");
        m_env->timings.pageTick = 5ms;
        // This day is 25 hours long because New York falls back an hour in the night.
        const QDate fallBack(2026, 11, 1); // the first of a month, and 25 hours long
        m_clock->set(QDateTime(fallBack.addDays(-1), QTime(23, 59, 59)));
        auto page = openPage();
        m_server.reset();
        QSignalSpy moved(page.get(), &CalendarPageState::todayChanged);
        m_clock->set(QDateTime(fallBack, QTime(0, 0, 1)));
        QTRY_COMPARE(moved.size(), 1);
        letTheClockTick(*page);
        QCOMPARE(page->currentMonth(), fallBack);
        QCOMPARE(summaryRanges(), QStringList{u"2026-11-01 - 2026-11-01"_s});

        // 01:59:59 summer time, then 01:00:00 winter time: the same day goes on.
        m_server.reset();
        // 05:59:59 UTC is 01:59:59 summer time. One second later is 06:00:00 UTC, which is
        // 01:00:00 winter time.
        const QDateTime lastSummerSecond(fallBack, QTime(5, 59, 59), QTimeZone::utc());
        m_clock->set(lastSummerSecond.toLocalTime());
        letTheClockTick(*page);
        m_clock->set(lastSummerSecond.addSecs(1).toLocalTime());
        QCOMPARE(m_clock->now().time(), QTime(1, 0));
        letTheClockTick(*page);
        // The clock going back an hour must not count as a new day, so nothing is reloaded.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(count(logsPath), 0);
        QVERIFY(summaryRanges().isEmpty());

        // The next real midnight moves today a second time and reloads the log list once. No
        // summary is asked for, because the month is the same.
        m_clock->set(QDateTime(fallBack.addDays(1), QTime(0, 0, 1)));
        QTRY_COMPARE(moved.size(), 2);
        letTheClockTick(*page);
        QCOMPARE(page->today(), fallBack.addDays(1));
        QCOMPARE(count(logsPath), 1);
        QVERIFY(summaryRanges().isEmpty());
    }

    void buttonsFollowTheClockAfterThirtyMinutes()
    {
        m_env->timings.pageTick = 5ms;
        auto page = openPage();
        await(page->markTimeIn());
        QCOMPARE(page->buttonState(), AttendanceButtonState::checkedInTooRecent);
        // Ticking alone, with no tap, must move the buttons on once 30 minutes have passed.
        m_clock->advanceMs(30 * 60 * 1000);
        QTRY_COMPARE(page->buttonState(), AttendanceButtonState::canCheckOut);
        QVERIFY(page->buttons().checkOut.enabled);
    }

    // ---- check-out ---------------------------------------------------------------------

    void earlyCheckOutCountsDown()
    {
        m_clock->set(QDateTime(day, QTime(9, 0)));
        auto page = openPage();
        page->workday().setLateReasonOpener([](LateArrival) -> QCoro::Task<> { co_return; });
        await(page->markTimeIn());
        m_clock->set(QDateTime(day, QTime(9, 10)));
        QSignalSpy dialog(page.get(), &CalendarPageState::timeOutDialogRequested);
        await(page->markTimeOut());
        QCOMPARE(dialog.size(), 1);
        const int remaining = dialog[0][1].toInt();
        // Checking out at 09:10 after checking in at 09:00 leaves 30 − 10 = 20 minutes, which is
        // 1200 s.
        QCOMPARE(remaining, 1200);
        const TimeOutCountdown countdown(remaining, 1s);
        QCOMPARE(countdown.text(), u"20 minutes and 0 seconds"_s);
        // 10 of the 30 minutes have passed, so 1 − 1200/1800 = 1/3.
        QCOMPARE(countdown.progress(), 1.0 / 3.0);
        QCOMPARE(count(markPath), 1); // only the check-in
    }

    void countdownEndBringsTheOverlay()
    {
        // Three seconds counted down at 1 ms steps. finished fires while remainingSeconds still
        // reads 1.
        TimeOutCountdown countdown(3, 1ms);
        QSignalSpy finished(&countdown, &TimeOutCountdown::finished);
        countdown.start();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(countdown.remainingSeconds(), 1);
        auto page = openPage();
        page->countdownFinished();
        // The end of the countdown shows the confirmation overlay, and choosing to stay hides it.
        QVERIFY(page->showTimeOutConfirmation());
        page->stayAfterConfirmation();
        QVERIFY(!page->showTimeOutConfirmation());
    }

    void letMeOutRecordsAndLocks()
    {
        settings().writeString(SettingsKeys::sessionToken, u"t"_s);
        settings().writeString(SettingsKeys::sessionExpiry, u"2025-03-05T08:00:00.000"_s);
        settings().writeBool(SettingsKeys::sessionActive, true);
        auto page = openPage();
        await(page->markTimeIn());
        // 31 minutes passed, so the check-out is allowed without a countdown.
        m_clock->advanceMs(31 * 60 * 1000);
        QSignalSpy lock(page.get(), &CalendarPageState::lockScreenRequested);
        QSignalSpy messages(page.get(), &CalendarPageState::messageRequested);
        page->countdownFinished();
        page->leaveAfterConfirmation();
        QVERIFY(!page->showTimeOutConfirmation());
        QVERIFY(page->isProcessing());
        QCOMPARE(page->buttons().checkOut.label, u"Checking Out..."_s);
        // A second check-out while this one runs does nothing.
        await(page->markTimeOut());
        QTRY_COMPARE(lock.size(), 1);
        // Two mark requests in total: the check-in and one check-out. The second check-out tap
        // sent nothing.
        QCOMPARE(count(markPath), 2);
        QCOMPARE(messages.last()[0].toString(), u"Check Out marked. Logging out in 5 seconds..."_s);
        // Leaving also ends the session: it is marked inactive and logged out, and the token and
        // expiry are removed.
        QCOMPARE(settings().readBool(SettingsKeys::sessionActive), false);
        QCOMPARE(settings().readBool(SettingsKeys::isLoggedOut), true);
        QVERIFY(!settings().contains(SettingsKeys::sessionToken));
        QVERIFY(!settings().contains(SettingsKeys::sessionExpiry));
        // Until the lock screen comes, nothing can be tapped.
        QVERIFY(!page->buttons().checkIn.enabled && !page->buttons().checkOut.enabled);
    }

    void unstoredCheckOutKeepsTheSessionAndThePage()
    {
        settings().writeBool(SettingsKeys::sessionActive, true);
        auto page = openPage();
        await(page->markTimeIn());
        m_clock->advanceMs(31 * 60 * 1000);
        // The next database access fails, so the check-out is not saved.
        m_env->databaseGate.failAccess(1);
        QSignalSpy messages(page.get(), &CalendarPageState::messageRequested);
        QSignalSpy lock(page.get(), &CalendarPageState::lockScreenRequested);
        await(page->markTimeOut());
        QVERIFY(messages.last()[0].toString().startsWith(u"Check-out not saved: "_s));
        QCOMPARE(page->buttonState(), AttendanceButtonState::canCheckOut);
        QCOMPARE(settings().readBool(SettingsKeys::sessionActive), true);
        // No lock timer exists, so no lock screen will follow.
        QVERIFY(!page->findChild<QTimer *>(u"lockTimer"_s)); // no lock screen is on its way
        QCOMPARE(lock.size(), 0);
    }

    // ---- logout ------------------------------------------------------------------------

    void logout_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("username");
        QTest::addColumn<bool>("queued");
        // A server that answers 500 gets nothing queued for later.
        QTest::newRow("server answers 500")
            << QJsonObject{{"status", 500}, {"body", "{}"}} << true << true << false;
        // With no network, nothing is sent and the record is queued in settings.
        QTest::newRow("no network") << QJsonObject() << false << true << true;
        // Without a stored username, the record is sent with "unknown".
        QTest::newRow("no username") << QJsonObject() << true << false << false;
    }
    void logout()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, online);
        QFETCH(bool, username);
        QFETCH(bool, queued);
        if (!username)
            settings().remove(SettingsKeys::username);
        settings().writeBool(SettingsKeys::sessionActive, true);
        auto page = openPage();
        m_server.reset();
        if (!fault.isEmpty())
            m_server.setFault(recordPath, fault);
        if (!online)
            m_env->connectivity.setKind(ConnectionKind::None);
        QSignalSpy lock(page.get(), &CalendarPageState::lockScreenRequested);
        // The page locks synchronously, before the record is sent.
        page->menuItemChosen(u"logout"_s);
        // Locked at once, before the record has gone anywhere.
        QCOMPARE(lock.size(), 1);
        QCOMPARE(settings().readBool(SettingsKeys::isLoggedOut), true);
        QCOMPARE(settings().readBool(SettingsKeys::sessionActive), false);
        // Destroying the page must not cancel the logout record, which still goes out.
        page.reset(); // the lock screen replaces the page; the record still goes
        waitIdle();
        const QStringList entries =
            settings().readStringList(SettingsKeys::offlineLogins).value_or(QStringList());
        QCOMPARE(entries.size(), queued ? 1 : 0);
        QCOMPARE(count(recordPath), online ? 1 : 0);
        if (queued) {
            const QJsonObject entry = QJsonDocument::fromJson(entries[0].toUtf8()).object();
            QCOMPARE(entry["login_status"], "logout");
            QCOMPARE(entry["timestamp"], "2025-03-04T08:55:00.000");
            // The queued entry expires seven days, 604800 s, after the logout.
            QCOMPARE(entry["expires_at"], DateTimeFormat::toTimestampText(
                                              QDateTime(QDate(2025, 3, 4), QTime(8, 55)).addSecs(604800)));
        } else {
            const QJsonObject body =
                QJsonDocument::fromJson(m_server.requests().last()[u"body"].toString().toUtf8()).object();
            QCOMPARE(body["user_name"], username ? "ann" : "unknown");
            QCOMPARE(body["description"], "terminated");
            QCOMPARE(body["login_status"], "logout");
        }
    }

    // ---- the calendar's own data ------------------------------------------------------

    void listFailures_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("printed"); // empty: nothing printed
        // An HTML page with status 200 cannot be read as JSON.
        QTest::newRow("html with 200")
            << QJsonObject{{"status", 200}, {"body", "<html>"}, {"content_type", "text/html"}}
            << "Error fetching schedule data: FormatException";
        QTest::newRow("an object where the list belongs")
            << QJsonObject{{"status", 200}, {"body", R"({"status":"success","data":{}})"}}
            << "Error fetching schedule data: FormatException: \"data\" is not a list";
        // The element before the unreadable date is kept, so 3 March keeps its holiday.
        QTest::newRow("a range date that does not read")
            << QJsonObject{{"status", 200},
                           {"body",
                            R"({"status":"success","data":[{"description":"Eid Holiday","from_date":"2025-03-03",
                                       "to_date":"2025-03-03"},{"description":"X","from_date":"soon","to_date":"2025-03-05"}]})"}}
            << "Error fetching schedule data: FormatException: Invalid date format: soon";
        // A 500 reply prints no schedule error.
        QTest::newRow("status 500") << QJsonObject{{"status", 500}, {"body", "{}"}} << "";
        // Only the shortened 300 ms cap keeps this unanswered request from slowing the test.
        QTest::newRow("unanswered") << QJsonObject{{"hang", true}}
                                    << "Error fetching schedule data: TimeoutException";
    }
    void listFailures()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, printed);
        // A short cap on request time makes the "hang" fault end in a timeout.
        m_env->timings.requestTimeLimitCap = 300ms;
        m_server.setFault(u"/api/get_schedules.php"_s, fault);
        DiagnosticsCapture lines;
        auto page = openPage();
        if (printed.isEmpty())
            QVERIFY(!lines.hasPrefix(u"Error fetching schedule data"_s));
        else
            QVERIFY2(lines.hasPrefix(printed), qPrintable(lines.lines().join(u'\n')));
        // What came before a bad element stays.
        QCOMPARE(page->schedules().contains(QDate(2025, 3, 3)),
                 QString(QTest::currentDataTag()).startsWith(u"a range"));
    }

    void loadersFillTheDayMaps()
    {
        m_server.setFault(
            u"/api/get_off_days.php"_s,
            {{"status", 200},
             {"body",
              R"({"status":"success","data":[{"day_off":"Sunday","from_date":"2025-03-01","to_date":"2025-03-31"}]})"}});
        m_server.setFault(
            u"/api/annual_leave.php"_s,
            {{"status", 200},
             {"body",
              R"({"status":"success","data":[{"total_annual_leave":18,"remaining_annual_leave":"7"}]})"}});
        auto page = openPage();
        // The Sundays of March 2025 are the 2nd, 9th, 16th, 23rd and 30th.
        QCOMPARE(page->dayOffs().size(), 5);
        QCOMPARE(page->dayOffs().value(QDate(2025, 3, 2)), u"Sunday Off"_s);
        QVERIFY(page->hasAnnualLeaveData());
        // The balance is read from the first element of the list; the remaining count arrives as
        // numeric text.
        QCOMPARE(page->totalAnnualLeave(), 18);
        QCOMPARE(page->remainingAnnualLeave(), 7);
    }

    void aListThatDidNotLoadLeavesDaysWithoutAVerdict_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("log list, status 500") << logsPath << QJsonObject{{"status", 500}, {"body", "{}"}};
        QTest::newRow("schedules, an HTML page")
            << u"/api/get_schedules.php"_s
            << QJsonObject{{"status", 200}, {"body", "<html>"}, {"content_type", "text/html"}};
    }
    void aListThatDidNotLoadLeavesDaysWithoutAVerdict()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, fault);
        serverHolds(u"time_in"_s, QDateTime(day, QTime(8, 30)));
        openPage().reset(); // today's tap is in the same-day copy
        // A count of −1 keeps the fault for every later request to this path.
        fault.insert(u"count"_s, -1);
        m_server.setFault(path, fault);
        auto page = openPage();
        // The page reports that its calendar lists did not load, and leaves past days without a
        // verdict rather than marking them Absent.
        QVERIFY(page->calendarLoadFailed());
        const DayFacts before = factsOf(*page, day.addDays(-1));
        QCOMPARE(before.status, QString());
        QCOMPARE(DayCell::describe(before).background, DayState::None);
        QCOMPARE(accessibleDayName(before), u"3 March 2025"_s);
        // Today's own tap still shows.
        QCOMPARE(page->todaysEntries().size(), 1);
        QCOMPARE(factsOf(*page, day).status, u"Present"_s);

        m_server.reset();
        QSignalSpy changed(page.get(), &CalendarPageState::calendarLoadChanged);
        // The first retry press starts a reload; the second press, while it runs, asks for nothing
        // more.
        page->retryCalendarLoad();
        QVERIFY(page->isRetryingCalendarLoad());
        page->retryCalendarLoad(); // a second press while it runs asks nothing more
        waitIdle();
        // One retry asks for the log list twice and for a schedule list once.
        QCOMPARE(count(path), path == logsPath ? 2 : 1);
        QVERIFY(!page->calendarLoadFailed() && !page->isRetryingCalendarLoad());
        QVERIFY(changed.size() >= 2);
        // With every list loaded, the empty Monday is Absent again.
        QCOMPARE(factsOf(*page, day.addDays(-1)).status, u"Absent"_s);
    }

    void theLeaveBalanceStaysWhileItReloads()
    {
        const QJsonObject balance{
            {"status", 200},
            {"body",
             R"({"status":"success","data":[{"total_annual_leave":18,"remaining_annual_leave":7}]})"}};
        const QString balancePath = u"/api/annual_leave.php"_s;
        m_server.setFault(balancePath, balance);
        auto page = openPage();
        QVERIFY(page->hasAnnualLeaveData());

        // A 500 reply delayed by 300 ms, so the old balance can be checked during the reload and
        // after it fails.
        m_server.setFault(balancePath, {{"status", 500}, {"body", "{}"}, {"delay_ms", 300}});
        QSignalSpy changes(page.get(), &CalendarPageState::leaveBalanceChanged);
        page->reloadLeave();
        QVERIFY(page->hasAnnualLeaveData());
        QTRY_COMPARE(changes.size(), 1);
        QVERIFY(page->hasAnnualLeaveData());
        QCOMPARE(page->remainingAnnualLeave(), 7);
        // After the failed reload the old balance stays, emits one change and is marked stale.
        QVERIFY(page->isLeaveBalanceStale());

        QJsonObject fewer = balance;
        fewer[u"body"_s] =
            R"({"status":"success","data":[{"total_annual_leave":18,"remaining_annual_leave":5}]})";
        m_server.setFault(balancePath, fewer);
        // A successful reload replaces the count and clears the stale mark.
        page->reloadLeave();
        waitIdle();
        QCOMPARE(page->remainingAnnualLeave(), 5);
        QVERIFY(!page->isLeaveBalanceStale());
    }

    void employeeIdIsOneQueryValue()
    {
        // The reserved characters & and # must stay inside one query value as %26 and %23.
        settings().writeString(SettingsKeys::employeeId, u"A&B#1"_s);
        auto page = openPage();
        for (const QJsonValue &request : m_server.requests())
            if (request[u"path"].toString() == u"/api/get_schedules.php")
                QCOMPARE(request[u"raw_query"].toString(), u"user=A%26B%231"_s);
    }

    void summaryRangeAndMonths()
    {
        m_clock->set(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        auto page = openPage();
        QJsonObject summaryRequest;
        for (const QJsonValue &request : m_server.requests())
            if (request[u"path"].toString() == u"/api/status.php")
                summaryRequest = request.toObject();
        // On 1 March, the summary range runs from the 1st to today, which is the same day.
        QCOMPARE(summaryRequest[u"raw_query"].toString(), u"employee=E7&range=2025-03-01%20-%202025-03-01"_s);

        // A later month asks for nothing; status 500 empties the summary.
        m_server.reset();
        // April lies after today, so the summary is emptied and nothing is requested.
        page->nextMonth();
        QVERIFY(page->monthlySummary().isEmpty());
        QVERIFY(!page->isSummaryLoading());
        QCOMPARE(count(u"/api/status.php"_s), 0);
        m_server.setFault(u"/api/status.php"_s, {{"status", 500}, {"body", "{}"}});
        page->previousMonth();
        QVERIFY(page->isSummaryLoading());
        QTRY_VERIFY(!page->isSummaryLoading());
        QVERIFY(page->monthlySummary().isEmpty());
    }

    void summaryForAMonthAlreadyLeftIsDropped()
    {
        auto page = openPage();
        m_server.setFault(u"/api/status.php"_s,
                          {{"status", 200},
                           {"body", R"({"success":true,"data":{"attendance_summary":{"present_days":99}}})"},
                           {"delay_ms", 300}});
        // February's reply arrives after the page is back on March and must not be applied.
        page->previousMonth(); // February's reply comes late
        page->nextMonth();     // back to March
        waitIdle();
        QCOMPARE(page->currentMonth(), QDate(2025, 3, 1));
        QCOMPARE(page->monthlySummary()[u"attendance_summary"_s].toObject()[u"present_days"_s].toInt(), 0);
    }

    void navigation()
    {
        m_clock->set(QDateTime(QDate(2025, 12, 10), QTime(10, 0)));
        auto page = openPage();
        // From December, next reaches January of the following year.
        page->nextMonth();
        QCOMPARE(page->currentMonth(), QDate(2026, 1, 1));
        page->previousMonth();
        QCOMPARE(page->currentMonth(), QDate(2025, 12, 1));
        page->nextMonth();
        page->nextMonth();
        page->selectDay(QDate(2026, 2, 3));
        // Going to today returns to December from a selected day in February, and selects the
        // clock's current time.
        page->goToToday();
        QCOMPARE(page->currentMonth(), QDate(2025, 12, 1));
        QCOMPARE(page->selectedDate(), m_clock->now());
    }

    // ---- sync ---------------------------------------------------------------------------

    void aReconnectionSendsAndReloadsToday()
    {
        auto page = openPage();
        m_env->connectivity.setKind(ConnectionKind::None);
        await(page->markTimeIn());
        QCOMPARE(count(markPath), 0);
        QSignalSpy notices(page.get(), &CalendarPageState::syncNotificationRequested);
        m_server.reset();
        // Coming back online sends the saved tap, then reloads today's list after the mark
        // request.
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        QTRY_COMPARE(count(markPath), 1);
        waitIdle();
        // What the server now holds is loaded without a new tap.
        QVERIFY(paths().lastIndexOf(logsPath) > paths().indexOf(markPath));
        QCOMPARE(page->todaysEntries().size(), 1);
        // The reloaded entry is the server's copy, which includes the formatted time.
        QVERIFY(page->todaysEntries()[0].formattedTime.has_value());
    }
};

QTEST_GUILESS_MAIN(TestCalendarPageState)
#include "tst_calendarpagestate.moc"
