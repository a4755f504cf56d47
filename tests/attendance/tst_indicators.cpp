/*
 * Tests the sync banner (SyncStatusState) and the network pill (NetworkStatusState) against a
 * DevServer that is started once and reset before each test, with a fresh TestServices built on
 * its base URL. Helpers put unsynced records straight into the database and count the server's
 * logged requests by path. Data-driven tests check the pure text and severity mappings. The other
 * tests change the connection kind, inject server faults, stop and restart the server, or make the
 * database throw, then watch signals, diagnostics lines and the request log. Cleanup waits for
 * every background task to end before the services are destroyed.
 */
#include "attendance/attendancekeys.h"
#include "attendance/networkstatusstate.h"
#include "attendance/syncstatusstate.h"
#include "awaittask.h"
#include "devserver.h"
#include "diagnosticscapture.h"
#include "testhttp.h"
#include "testservices.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// Registers Severity with the meta-type system so pill_data can use it as a column and pill can
// QFETCH it.
Q_DECLARE_METATYPE(Severity)

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The sync banner and the network pill over the real manager and the reference server.
class TestIndicators : public QObject
{
    Q_OBJECT

private:
    // Shared by every test: started and seeded once in initTestCase, then reset in init.
    DevServer m_server;
    // Rebuilt in init and dropped in cleanup, so each test gets its own database, connectivity,
    // background set and timings.
    std::unique_ptr<TestServices> m_env;

    // Inserts count records directly through the database with the last field false, so they are
    // waiting to sync. They are time_in for the given employee at 09:00, 09:01 and so on, on one
    // day; for example, count 2 gives 09:00 and 09:01, so the timestamps never collide.
    void storeWaiting(int count, const QString &employee = u"E1"_s)
    {
        for (int i = 0; i < count; ++i)
            QVERIFY(await(m_env->database.insertRecord({std::nullopt, employee, u"time_in"_s,
                                                        QDateTime(QDate(2025, 3, 4), QTime(9, i)), false}))
                        .ok());
    }
    // Counts the server's logged requests whose path matches exactly. Each comparison adds 1 when
    // it matches and 0 otherwise.
    int requestsTo(const QString &path)
    {
        int count = 0;
        for (const QJsonValue &request : m_server.requests())
            count += request[u"path"].toString() == path;
        return count;
    }

private slots:
    void initTestCase()
    {
        // On failure, the server's output becomes the message, so a startup error shows up in the
        // test log.
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        QVERIFY(m_server.seedEmployees(
            {QJsonObject{{"employee_id", "E1"}, {"username", "e1"}, {"password", "p"}},
             QJsonObject{{"employee_id", "E2"}, {"username", "e2"}, {"password", "p"}}}));
    }
    void init()
    {
        // A test that stopped it and failed before starting it again.
        if (m_server.baseUrl().isEmpty())
            QVERIFY(m_server.restart());
        // Reset before every test so requestsTo sees only the current test's traffic.
        m_server.reset();
        m_env = std::make_unique<TestServices>(m_server.baseUrl());
    }
    void cleanup()
    {
        // Waits until no background task is running, because tasks still hold references into
        // m_env and would outlive it otherwise.
        QTRY_VERIFY(m_env->background.count() == 0);
        m_env.reset();
    }

    void bannerText()
    {
        // One record takes the singular wording and three take the plural.
        QCOMPARE(SyncStatusState::bannerText(1), u"1 attendance record pending sync"_s);
        QCOMPARE(SyncStatusState::bannerText(3), u"3 attendance records pending sync"_s);
    }

    // Offline, the run reports that records will sync later and both stay pending. Online, both
    // are accepted and none remain.
    void syncNow_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("offline") << false
                                 << u"No network connection. Records will sync automatically when online."_s
                                 << 2;
        QTest::newRow("two accepted") << true << u"Synced 2/2 records with original timestamps"_s << 0;
    }
    void syncNow()
    {
        QFETCH(bool, online);
        QFETCH(QString, message);
        QFETCH(int, countAfter);
        storeWaiting(2);
        if (!online)
            m_env->connectivity.setKind(ConnectionKind::None);
        // The 15s interval is long enough that only the initial count and the sync's own recount
        // change pendingCount during the test.
        SyncStatusState banner(m_env->attendance, m_env->database, m_env->background, 15s);
        banner.start();
        // start() counts asynchronously, so the test waits for the count to reach 2 before
        // starting the sync.
        QTRY_COMPARE(banner.pendingCount(), 2);
        QSignalSpy finished(&banner, &SyncStatusState::syncFinished);
        banner.startSync();
        QCOMPARE(banner.isSyncing(), online); // offline, the run ends before it waits for anything
        QTRY_VERIFY(!banner.isSyncing());
        // A single startSync emits syncFinished exactly once, whether it ran or bailed out
        // offline.
        QCOMPARE(finished.size(), 1);
        // The first argument of the first emission carries the run's AttendanceResult.
        QCOMPARE(finished[0][0].value<AttendanceResult>().message, message);
        QCOMPARE(banner.pendingCount(), countAfter);
    }

    void recountsOnItsTimer()
    {
        // A 10ms recount interval lets the timer alone pick up records added later.
        SyncStatusState banner(m_env->attendance, m_env->database, m_env->background, 10ms);
        banner.start();
        // Waits for the initial count to finish so that the later count of 1 can only come from a
        // timer tick.
        QTRY_COMPARE(m_env->background.count(), 0);
        storeWaiting(1);
        QTRY_COMPARE(banner.pendingCount(), 1);
    }

    // Offline overrides the kind, so the WiFi row shows Offline as an Error. Vpn, while online,
    // shows the generic Online text.
    void pill_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<ConnectionKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Severity>("severity");
        QTest::newRow("offline") << false << ConnectionKind::Wifi << u"Offline"_s << Severity::Error;
        QTest::newRow("wifi") << true << ConnectionKind::Wifi << u"WiFi"_s << Severity::Success;
        QTest::newRow("ethernet") << true << ConnectionKind::Ethernet << u"Ethernet"_s << Severity::Success;
        QTest::newRow("mobile") << true << ConnectionKind::Mobile << u"Mobile"_s << Severity::Success;
        QTest::newRow("vpn") << true << ConnectionKind::Vpn << u"Online"_s << Severity::Success;
    }
    void pill()
    {
        QFETCH(bool, online);
        QFETCH(ConnectionKind, kind);
        QFETCH(QString, text);
        QFETCH(Severity, severity);
        const NetworkStatusState::Display display = NetworkStatusState::displayFor(online, kind);
        QCOMPARE(display.text, text);
        QCOMPARE(display.severity, severity);
    }

    void pillFollowsTheServer()
    {
        m_env->connectivity.setKind(ConnectionKind::Ethernet);
        NetworkStatusState pill(m_env->attendance, m_env->connectivity, m_env->background);
        pill.start();
        QTRY_COMPARE(pill.display().text, u"Ethernet"_s);
        // Joining a network whose server does not answer: still offline after the check.
        m_server.setFault(u"/api/ping.php"_s, {{"status", 503}, {"body", ""}, {"count", -1}});
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        // Waits for the check that the WiFi switch started before asserting what it decided.
        QTRY_VERIFY(!pill.isChecking());
        QTRY_COMPARE(pill.display().text, u"Offline"_s);
    }

    // What the pill's view shows: the display each time it is told of a change.
    void pillAndRecordFollowAServerThatGoesAndComesBack()
    {
        // Shortens the offline recheck backoff so the restarted server is found well within the
        // 5000ms wait below.
        m_env->timings.offlineRecheckFirst = 20ms;
        m_env->timings.offlineRecheckCap = 100ms;
        NetworkStatusState pill(m_env->attendance, m_env->connectivity, m_env->background);
        QString shown;
        // Copies the text on each changed signal, as a view would, so the test sees only what was
        // announced.
        connect(&pill, &NetworkStatusState::changed, this, [&] { shown = pill.display().text; });
        pill.start();
        m_env->attendance.start();
        QTRY_COMPARE(shown, u"Ethernet"_s);
        // Waits for idle so no earlier request is in flight when the server stops.
        QTRY_VERIFY(m_env->attendance.isIdle());

        m_server.stop();
        const AttendanceResult tap = await(m_env->attendance.recordAttendance(u"E1"_s, u"time_in"_s));
        QCOMPARE(
            tap.message,
            u"No network connection. Saved locally and will sync when online with original timestamp."_s);
        // A plain compare: the failed tap has already moved the pill to Offline by the time it
        // returns.
        QCOMPARE(shown, u"Offline"_s);

        // Back on the same address, with nobody pressing anything.
        QVERIFY2(m_server.restart(), qPrintable(m_server.output()));
        QTRY_COMPARE_WITH_TIMEOUT(shown, u"Ethernet"_s, 5000);
        // The restored record reached the server through one mark request, sent by the automatic
        // resync.
        QCOMPARE(requestsTo(u"/api/mark_attendance.php"_s), 1);
        // Reads E1's server logs and requires the tap's original timestamp exactly once: the
        // record was sent with its own time and not duplicated.
        const QJsonArray logs = httpGet(m_server.baseUrl() + u"/api/get_logs.php?employee_id=E1"_s)
                                    .json()
                                    .value("data")
                                    .toArray();
        QCOMPARE(std::count_if(logs.begin(), logs.end(),
                               [&](const QJsonValue &entry) {
                                   return entry[u"timestamp"].toString() == tap.record->timestampText();
                               }),
                 1);
        // The local queue is empty after the automatic resync.
        QVERIFY(await(m_env->database.getUnsyncedRecords()).isEmpty());
    }

    // Checks the order of events: the pill may show WiFi only after the reconnection sync has
    // logged its success and the status change.
    void pillTurnsOnlineOnlyAfterTheReconnectionSync()
    {
        storeWaiting(1);
        m_env->connectivity.setKind(ConnectionKind::None);
        NetworkStatusState pill(m_env->attendance, m_env->connectivity, m_env->background);
        QStringList events;
        connect(&pill, &NetworkStatusState::changed, this, [&] {
            const QString text = pill.display().text;
            // Skips consecutive repeats, because changed can fire without the text changing.
            if (events.isEmpty() || events.last() != text)
                events.append(text);
        });
        DiagnosticsCapture diagnostics;
        diagnostics.setHook([&](const QString &line) {
            if (line.startsWith(u"Successfully synced record ID"_s) ||
                line.startsWith(u"Network status changed"_s))
                events.append(line.section(u':', 0, 0));
        });
        pill.start();
        m_env->attendance.start();
        QTRY_VERIFY(m_env->attendance.isIdle());
        // The 200ms delay on mark requests would let an early WiFi display slip in ahead of the
        // sync line.
        m_server.setFault(u"/api/mark_attendance.php"_s, {{"delay_ms", 200}});
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        // value() returns an empty string on an empty list, so polling starts safely before any
        // event.
        QTRY_COMPARE(events.value(events.size() - 1), u"WiFi"_s);
        QCOMPARE(events, (QStringList{u"Offline"_s, u"Successfully synced record ID"_s,
                                      u"Network status changed"_s, u"WiFi"_s}));
    }

    // Checks that an exception inside a sync run or a connectivity check still clears isSyncing
    // and isChecking.
    void busyFlagsComeBackAfterAnException()
    {
        storeWaiting(1);
        SyncStatusState banner(m_env->attendance, m_env->database, m_env->background, 15s);
        NetworkStatusState pill(m_env->attendance, m_env->connectivity, m_env->background);
        banner.start();
        pill.start();
        QTRY_COMPARE(banner.pendingCount(), 1);
        QTRY_COMPARE(m_env->background.count(), 0);

        DiagnosticsCapture diagnostics;
        // The recount after SYNC NOW's run throws (the run's own read is turned into its result).
        m_env->databaseGate.throwOn(AttendanceDatabase::Access::Read);
        banner.startSync();
        // Makes the connectivity service fail, so the pill's check throws.
        m_env->connectivity.setFailing(true);
        m_env->background.start(u"Error checking connectivity"_s, pill.checkRealConnectivity());
        QTRY_COMPARE(m_env->background.count(), 0);
        QVERIFY(diagnostics.has(u"Error syncing records: injected exception from the disk"_s));
        QVERIFY(diagnostics.has(u"Error checking connectivity: connectivity service failed"_s));
        QVERIFY(!banner.isSyncing());
        QVERIFY(!pill.isChecking());

        // Both work again.
        m_env->databaseGate.throwOn(std::nullopt);
        m_env->connectivity.setFailing(false);
        // Clears the request log so the ping count below covers only these two runs.
        m_server.reset();
        QSignalSpy finished(&banner, &SyncStatusState::syncFinished);
        // syncNow is awaited directly, unlike startSync, so the result is ready on the next line.
        await(banner.syncNow());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].value<AttendanceResult>().message,
                 u"Synced 1/1 records with original timestamps"_s);
        QCOMPARE(banner.pendingCount(), 0);
        await(pill.checkRealConnectivity());
        QCOMPARE(requestsTo(u"/api/ping.php"_s), 2); // the banner's run, then the pill's check
    }

    void anotherEmployeesRecordsAreSentWithoutAWord()
    {
        // Marks E1 as the signed-in employee; the banner counts only that employee's records.
        m_env->settings->writeString(SettingsKeys::employeeId, u"E1"_s);
        storeWaiting(1, u"E2"_s); // left by the employee signed in before
        storeWaiting(1);
        SyncStatusState banner(m_env->attendance, m_env->database, m_env->background, 15s);
        banner.start();
        // Two records are stored but only E1's is counted.
        QTRY_COMPARE(banner.pendingCount(), 1);
        QTRY_COMPARE(m_env->background.count(), 0);
        QSignalSpy finished(&banner, &SyncStatusState::syncFinished);
        DiagnosticsCapture diagnostics;
        await(banner.syncNow());
        QCOMPARE(finished[0][0].value<AttendanceResult>().message,
                 u"Synced 1/1 records with original timestamps"_s);
        // E2's record is reported only in diagnostics, while the user's message counts E1's alone.
        QVERIFY(diagnostics.has(u"Synced 1/1 records of employees not signed in, without a message"_s));
        // Both employees' records were sent.
        QCOMPARE(requestsTo(u"/api/mark_attendance.php"_s), 2);
        QCOMPARE(banner.pendingCount(), 0);

        // Only theirs waiting: the run has nothing to tell (the page shows a message only for a count).
        storeWaiting(1, u"E2"_s);
        // With only E2's record waiting, the result is Info with no count, yet the record is still
        // sent, as the count of 3 shows.
        const AttendanceResult alone = await(m_env->attendance.syncPendingRecords());
        QCOMPARE(alone, (AttendanceResult{.status = ResultStatus::Info,
                                          .message = u"No pending records to sync"_s,
                                          .syncedCount = 0}));
        QCOMPARE(requestsTo(u"/api/mark_attendance.php"_s), 3);
    }

    void aLatePingDoesNotBringTheConnectionBack()
    {
        // Delays the ping so the connection can drop while the check is still in flight.
        m_server.setFault(u"/api/ping.php"_s, {{"delay_ms", 200}});
        auto check = m_env->attendance.isConnected();
        m_env->connectivity.setKind(ConnectionKind::None);
        // QCoro::waitFor blocks until the check ends. The late ping must not make it report
        // connected or leave the service online.
        QVERIFY(!QCoro::waitFor(check));
        QVERIFY(!m_env->attendance.isOnline());
    }
};

// Runs without a GUI, since only non-widget state is tested.
QTEST_GUILESS_MAIN(TestIndicators)
#include "tst_indicators.moc"
