/*
 * Exercises the network-aware attendance manager against a local development server, with each
 * test function covering one scenario: recording a tap, storing it while offline, later syncing it
 * with its original timestamp, reacting to connectivity changes and timer ticks, and calling
 * registered listeners. The server is started once per run and reset before every test, while init
 * builds a fresh TestServices bundle, so the manager, database, settings and connectivity are new
 * each time. makeManager sets the connection kind and sync interval, registers listeners that
 * append to the member lists, starts the manager and by default waits until it is idle. Tests then
 * arm per-path server faults, fix the time with a ManualClock and read captured diagnostics, the
 * server's request list and the SQLite table to check the outcome. cleanup waits for the manager
 * to go idle before the services are destroyed.
 */
#include "attendance/attendancekeys.h"
#include "attendance/serverlogcheck.h"
#include "awaittask.h"
#include "core/datetimeformat.h"
#include "devserver.h"
#include "diagnosticscapture.h"
#include "manualclock.h"
#include "testhttp.h"
#include "testservices.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
// The one employee seeded on the server; every tap and stored row uses it, so a log query by
// employee_id finds everything the tests send.
const QString employee = QStringLiteral("E001");
const QString markPath = QStringLiteral("/api/mark_attendance.php");
const QString pingPath = QStringLiteral("/api/ping.php");
// The whole reply to a tap made while offline; it lacks the "will sync later" ending that the
// other failure messages share, which recordingFailures allows for.
const QString offlineMessage =
    QStringLiteral("No network connection. Saved locally and will sync when online with original timestamp.");
} // namespace

// A single instance serves every test function; only m_env and the event lists are renewed per
// test, and m_server lives for the whole run.
class TestAttendanceManager : public QObject
{
    Q_OBJECT

private:
    // Started in initTestCase; reset in init and in some tests clears armed faults and the
    // recorded request list, while its stored attendance log persists across tests, which is why
    // tests pick distinct timestamps.
    DevServer m_server;
    std::unique_ptr<TestServices> m_env;
    // Online flags in the order the network status listener received them.
    QList<bool> m_networkEvents;
    QList<AttendanceResult> m_syncEvents;
    // "network" and "sync" entries interleaved in call order, so tests can check which listener
    // fired first.
    QStringList m_eventOrder;

    // Kind and interval are set before start so the first connectivity check and the timer use
    // them; waitIdle false lets a test watch the start-up run itself. The returned reference
    // belongs to m_env and stays valid until the next init or cleanup. Calling it again on the
    // same manager registers the listeners again under the same key.
    NetworkAwareAttendanceManager &
    makeManager(ConnectionKind kind = ConnectionKind::Ethernet,
                std::chrono::milliseconds interval = Timings().attendanceSyncInterval, bool waitIdle = true)
    {
        m_env->connectivity.setKind(kind);
        m_env->timings.attendanceSyncInterval = interval;
        NetworkAwareAttendanceManager &manager = m_env->attendance;
        // Both listeners are keyed on this, so a test can remove them with
        // removeNetworkStatusListener(this).
        manager.addNetworkStatusListener(this, [this](bool online) {
            m_networkEvents.append(online);
            m_eventOrder.append(QStringLiteral("network"));
        });
        manager.addSyncCompletionListener(this, [this](const AttendanceResult &result) {
            m_syncEvents.append(result);
            m_eventOrder.append(QStringLiteral("sync"));
        });
        manager.start();
        // Waiting here keeps the start-up ping and any start-up run from mixing their requests and
        // events with the ones the test provokes next.
        if (waitIdle)
            waitUntilIdle();
        return manager;
    }
    // Polls the event loop for up to 15 s; cleanup uses the same bound.
    void waitUntilIdle() { QTRY_VERIFY_WITH_TIMEOUT(m_env->attendance.isIdle(), 15000); }
    AttendanceDatabase &database() { return m_env->database; }
    // Stores a waiting record as an earlier run of the program would have left it.
    qint64 storeWaiting(const QString &type, const QDateTime &moment)
    {
        // The record carries no id and an unsynced flag; the new row id is returned, or -1 when
        // the insert reports none.
        const auto id = await(database().insertRecord({std::nullopt, employee, type, moment, false}));
        return id.value.value_or(-1);
    }
    // Keeps the server's recording order, which the tests rely on when they index sent[i] to check
    // the sending order.
    QList<QJsonObject> requestsTo(const QString &path)
    {
        QList<QJsonObject> found;
        for (const QJsonValue &value : m_server.requests())
            if (value.toObject().value("path").toString() == path)
                found.append(value.toObject());
        return found;
    }
    // Runs raw SQL on the manager's own connection and returns the first column of each result
    // row; an UPDATE or a failing statement yields an empty list, and
    // unreadableRowDoesNotStopTheSync uses it for exactly such an UPDATE.
    QVariantList column(const QString &sql)
    {
        QVariantList values;
        const auto db = await(database().database());
        QSqlQuery query(*db.value);
        query.exec(sql);
        while (query.next())
            values.append(query.value(0));
        return values;
    }
    // Splits the form-encoded body on '&', and for the first "timestamp=" pair drops its
    // 10-character prefix and percent-decodes the rest, so "timestamp=2025-03-04T08%3A58%3A01.234"
    // gives "2025-03-04T08:58:01.234"; an empty string means no timestamp was sent.
    static QString formTimestamp(const QJsonObject &request)
    {
        for (const QString &pair : request.value("body").toString().split(u'&'))
            if (pair.startsWith(QStringLiteral("timestamp=")))
                return QUrl::fromPercentEncoding(pair.mid(10).toUtf8());
        return {};
    }
    // Falls back to a default record so a test can read isSynced without first checking the
    // optional.
    static AttendanceRecord recordOf(const AttendanceResult &result)
    {
        return result.record.value_or(AttendanceRecord{});
    }

private slots:
    void initTestCase()
    {
        // The server's own output is printed if it fails to start, since every test depends on it.
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        // Seeds the employee once with a login; later resets leave it in place.
        QVERIFY(m_server.seedEmployees(
            {QJsonObject{{"employee_id", employee}, {"username", "e001"}, {"password", "pw"}}}));
    }

    void init()
    {
        m_server.reset();
        // Points the fresh services at the running server; the previous test's manager and
        // database went with the old m_env in cleanup.
        m_env = std::make_unique<TestServices>(m_server.baseUrl());
        // Clears any request time limit a previous test set, so only tests that set their own cap
        // run with one.
        m_env->timings.requestTimeLimitCap.reset();
        m_networkEvents.clear();
        m_syncEvents.clear();
        m_eventOrder.clear();
    }

    void cleanup()
    {
        // A run or request still in flight would otherwise outlive the services it uses when m_env
        // is reset.
        QTRY_VERIFY_WITH_TIMEOUT(m_env->attendance.isIdle(), 15000);
        m_env.reset();
    }

    // ---- recording ------------------------------------------------------------------------

    void emptyEmployeeId()
    {
        // An empty employee id is rejected before anything is written: no settings key and no row
        // are left.
        auto &manager = makeManager();
        const AttendanceResult result = await(manager.recordAttendance(QString(), QStringLiteral("time_in")));
        QCOMPARE(result,
                 (AttendanceResult{.status = ResultStatus::Error, .message = "Employee ID is required"}));
        QVERIFY(m_env->settings->keys().isEmpty());
        QVERIFY(column(QStringLiteral("SELECT id FROM attendance")).isEmpty());
    }

    void onlineCheckInAccepted()
    {
        DiagnosticsCapture diagnostics;
        // The millisecond part of the fixed moment lets the checks below prove that the
        // full-precision time reaches the result, the form body, the diagnostics and the settings
        // unchanged.
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(8, 58, 1, 234)));
        auto &manager = makeManager();
        const AttendanceResult result = await(manager.recordAttendance(employee, QStringLiteral("time_in")));
        QCOMPARE(resultStatusText(result.status), QStringLiteral("success"));
        QCOMPARE(result.message, QStringLiteral("Check-in recorded and synced with server"));
        QCOMPARE(*result.timestamp, clock.now());
        const AttendanceRecord record = recordOf(result);
        // The first row in the fresh database gets id 1.
        QCOMPARE(*record.id, 1);
        QVERIFY(record.isSynced);
        QCOMPARE(column(QStringLiteral("SELECT is_synced FROM attendance")), QVariantList{1});
        const auto sent = requestsTo(markPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(formTimestamp(sent[0]), QStringLiteral("2025-03-04T08:58:01.234"));
        QVERIFY(diagnostics.has(QStringLiteral("Recording time_in at exact time: 2025-03-04T08:58:01.234")));
        QVERIFY(diagnostics.has(QStringLiteral(
            "Saved attendance record locally with ID: 1, timestamp: 2025-03-04T08:58:01.234")));
        QVERIFY(diagnostics.has(QStringLiteral("Marked record as synced in local database, original "
                                               "timestamp preserved: 2025-03-04T08:58:01.234")));
        // The settings a recording writes.
        QCOMPARE(*m_env->settings->readString(SettingsKeys::lastRecordedEmployeeId), employee);
        // A check-in sets isTimeInMarked, stores its timestamp text and clears hasCheckedOutToday.
        QCOMPARE(*m_env->settings->readBool(SettingsKeys::isTimeInMarked), true);
        QCOMPARE(*m_env->settings->readString(SettingsKeys::timeInTimestamp),
                 QStringLiteral("2025-03-04T08:58:01.234"));
        QCOMPARE(*m_env->settings->readBool(SettingsKeys::hasCheckedOutToday), false);

        // The check-out sets hasCheckedOutToday and leaves the stored check-in timestamp as it
        // was.
        const AttendanceResult out = await(manager.recordAttendance(employee, QStringLiteral("time_out")));
        QCOMPARE(out.message, QStringLiteral("Check-out recorded and synced with server"));
        QCOMPARE(*m_env->settings->readBool(SettingsKeys::hasCheckedOutToday), true);
        QCOMPARE(*m_env->settings->readString(SettingsKeys::timeInTimestamp),
                 QStringLiteral("2025-03-04T08:58:01.234"));
    }

    // Each row names the path to break, the fault the server applies, the tap type and the
    // expected message prefix. Faults on the mark path give "Server error" or "Connection error"
    // replies, while faults on the ping path make the manager treat itself as offline.
    void recordingFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // HTTP 200 with an error status in the JSON body yields "Server error:" followed by the
        // server's own message.
        QTest::newRow("refused check-out")
            << markPath
            << QJsonObject{{"status", 200}, {"body", R"({"status":"error","message":"Shift closed"})"}}
            << "time_out"
            << "Server error: Shift closed. Saved locally and will sync later with original timestamp.";
        // A non-200 status yields "Connection error: HTTP" followed by the status code.
        QTest::newRow("503")
            << markPath << QJsonObject{{"status", 503}, {"body", "busy"}} << "time_in"
            << "Connection error: HTTP 503. Saved locally and will sync later with original timestamp.";
        // An HTML body on HTTP 200 cannot be read as JSON and surfaces as FormatException; only
        // the prefix is compared.
        QTest::newRow("html 200") << markPath
                                  << QJsonObject{{"status", 200},
                                                 {"body", "<html>oops</html>"},
                                                 {"content_type", "text/html; charset=utf-8"}}
                                  << "time_in"
                                  << "Connection error: FormatException";
        // A request that never gets an answer ends at the 400 ms cap set in the test as
        // TimeoutException.
        QTest::newRow("no answer") << markPath << QJsonObject{{"hang", true}} << "time_in"
                                   << "Connection error: TimeoutException";
        // A 204 ping and an unanswered ping both leave the tap on the offline path.
        QTest::newRow("ping 204") << pingPath << QJsonObject{{"status", 204}, {"body", ""}} << "time_in"
                                  << offlineMessage;
        QTest::newRow("ping no answer")
            << pingPath << QJsonObject{{"hang", true}} << "time_in" << offlineMessage;
    }
    void recordingFailures()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, fault);
        QFETCH(QString, type);
        QFETCH(QString, message);
        auto &manager = makeManager();
        // Set after makeManager, so the start-up ping ran without a cap; 400 ms keeps the hanging
        // rows well inside the 4 s bound below.
        m_env->timings.requestTimeLimitCap = (400ms);
        // Armed after start-up, so only the tap's own requests meet the fault.
        m_server.setFault(path, fault);
        DiagnosticsCapture diagnostics;
        QElapsedTimer elapsed;
        elapsed.start();
        const AttendanceResult result = await(manager.recordAttendance(employee, type));
        QVERIFY(elapsed.elapsed() < 4000);
        QCOMPARE(resultStatusText(result.status), QStringLiteral("partial_success"));
        QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
        // Every failure except the offline one ends with the shared "sync later" sentence; the
        // offline message says "when online" instead.
        QVERIFY(result.message.endsWith(
                    QStringLiteral(" Saved locally and will sync later with original timestamp.")) ||
                message == offlineMessage);
        QVERIFY(result.timestamp.has_value());
        QVERIFY(!recordOf(result).isSynced);
        QCOMPARE(*recordOf(result).id, 1);
        QCOMPARE(column(QStringLiteral("SELECT is_synced FROM attendance")), QVariantList{0});
        // The first letters pick the FormatException and TimeoutException rows, the only ones that
        // go through the exception path and log it.
        if (message.startsWith(QStringLiteral("Connection error: F")) ||
            message.startsWith(QStringLiteral("Connection error: T")))
            QVERIFY(diagnostics.hasPrefix(QStringLiteral("Exception during sync: ")));
        // When the ping fails the mark request is never attempted.
        if (path == pingPath)
            QVERIFY(requestsTo(markPath).isEmpty());
    }

    void offlineCheckInIsLaterSentWithItsTimestamp()
    {
        // The odd milliseconds make the stored text unmistakable when it is sent hours later.
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(7, 41, 9, 876)));
        auto &manager = makeManager(ConnectionKind::None);
        QVERIFY(!manager.isOnline());
        const AttendanceResult result = await(manager.recordAttendance(employee, QStringLiteral("time_in")));
        QCOMPARE(resultStatusText(result.status), QStringLiteral("partial_success"));
        QCOMPARE(result.message, offlineMessage);
        QCOMPARE(column(QStringLiteral("SELECT timestamp FROM attendance WHERE is_synced = 0")),
                 QVariantList{QStringLiteral("2025-03-04T07:41:09.876")});
        // With no connection at all the manager does not even ping.
        QVERIFY(requestsTo(pingPath).isEmpty()); // kind none: no ping
        QVERIFY(requestsTo(markPath).isEmpty());

        // Moving the clock means a sync that used the current time would send 11:30; the check
        // below proves the stored moment is sent.
        clock.set(QDateTime(QDate(2025, 3, 4), QTime(11, 30))); // much later
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        // The change to Wifi triggers a ping and then a run; the sync listener is called before
        // the network listener, as the order check shows.
        QTRY_COMPARE(m_syncEvents.size(), 1);
        waitUntilIdle();
        QCOMPARE(resultStatusText(m_syncEvents[0].status), QStringLiteral("success"));
        QCOMPARE(m_syncEvents[0].message, QStringLiteral("Synced 1/1 records with original timestamps"));
        QCOMPARE(m_networkEvents, QList<bool>{true});
        QCOMPARE(m_eventOrder, (QStringList{"sync", "network"}));
        const auto sent = requestsTo(markPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(formTimestamp(sent[0]), QStringLiteral("2025-03-04T07:41:09.876"));
        QCOMPARE(column(QStringLiteral("SELECT is_synced FROM attendance")), QVariantList{1});
        // The server stored the moment of the tap, not the moment of sending.
        const QJsonArray logs =
            httpGet(m_server.baseUrl() + QStringLiteral("/api/get_logs.php?employee_id=") + employee)
                .json()
                .value("data")
                .toArray();
        QStringList stamps;
        for (const QJsonValue &entry : logs)
            stamps.append(entry.toObject().value("timestamp").toString());
        // The server's log is shared across tests, so the unique stamp is counted rather than
        // assuming a single entry.
        QCOMPARE(stamps.count(QStringLiteral("2025-03-04T07:41:09.876")), 1);
    }

    // Taps are 3,600,123 ms apart, so they are stamped 09:00:00.000, 10:00:00.123 and
    // 11:00:00.246, and a swap in sending order would show.
    void threeOfflineTapsAreSentInOrder()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        auto &manager = makeManager(ConnectionKind::None);
        const QStringList types{"time_in", "time_out", "time_in"};
        QStringList stamps;
        for (const QString &type : types) {
            QCOMPARE(resultStatusText(await(manager.recordAttendance(employee, type)).status),
                     QStringLiteral("partial_success"));
            // Captured before advancing, because the tap was stamped with clock.now() at that
            // moment.
            stamps.append(DateTimeFormat::toTimestampText(clock.now()));
            clock.advanceMs(3600'123);
        }
        QCOMPARE(column(QStringLiteral("SELECT id FROM attendance WHERE is_synced = 0")),
                 (QVariantList{1, 2, 3}));
        // The reconnection run sends the three rows in id order and reports once.
        m_env->connectivity.setKind(ConnectionKind::Ethernet);
        QTRY_COMPARE(m_syncEvents.size(), 1);
        const auto sent = requestsTo(markPath);
        QCOMPARE(sent.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(formTimestamp(sent[i]), stamps[i]);
            QVERIFY(sent[i].value("body").toString().contains(QStringLiteral("type=") + types[i]));
        }
        QCOMPARE(m_syncEvents[0].message, QStringLiteral("Synced 3/3 records with original timestamps"));
    }

    void insertFailureAndRecovery()
    {
        auto &manager = makeManager();
        // The database is opened before arming, so the accesses counted by failAccess start with
        // the tap's own.
        QVERIFY(await(database().database()).ok());
        // failAccess(1) makes the first database access fail, which is the tap's insert.
        m_env->databaseGate.failAccess(1);
        DiagnosticsCapture diagnostics;
        const AttendanceResult failed = await(manager.recordAttendance(employee, QStringLiteral("time_in")));
        QCOMPARE(resultStatusText(failed.status), QStringLiteral("error"));
        QVERIFY(failed.message.startsWith(
            QStringLiteral("Error saving attendance record: injected database fault")));
        QVERIFY(failed.timestamp.has_value());
        QVERIFY(!failed.record.has_value());
        QVERIFY(diagnostics.hasPrefix(QStringLiteral("Error recording attendance: injected")));
        // The settings are written before the insert, so the check-in flag stays set even though
        // no row was stored.
        QVERIFY(m_env->settings->readBool(SettingsKeys::isTimeInMarked)
                    .value_or(false)); // written before the insert
        // No row means nothing is sent.
        QVERIFY(requestsTo(markPath).isEmpty());
        // The next tap is stored and sent.
        const AttendanceResult next = await(manager.recordAttendance(employee, QStringLiteral("time_in")));
        QCOMPARE(resultStatusText(next.status), QStringLiteral("success"));
    }

    void markAsSyncedFailureIsLookedUpNextRun()
    {
        auto &manager = makeManager();
        QVERIFY(await(database().database()).ok());
        // The server accepts the record but the final mark fails, so the row stays unsynced
        // although the tap reports success.
        m_env->databaseGate.failAccess(3); // 1: the insert, 2: the being-sent mark, 3: the synced mark
        const AttendanceResult result = await(manager.recordAttendance(employee, QStringLiteral("time_in")));
        QCOMPARE(resultStatusText(result.status), QStringLiteral("success"));
        QCOMPARE(column(QStringLiteral("SELECT is_synced FROM attendance")), QVariantList{0});
        // The explicit run looks the row up in the server's log, finds it and marks it synced
        // without sending it again.
        const AttendanceResult sync = await(manager.syncPendingRecords());
        QCOMPARE(sync.syncedCount.value_or(-1), 1);
        // Found in the server's log: not sent a second time.
        QCOMPARE(requestsTo(markPath).size(), 1);
        QCOMPARE(column(QStringLiteral("SELECT is_synced FROM attendance")), QVariantList{1});
    }

    // A request that went out and got no answer: the server may have kept the record or not.
    // The next run asks its log first.
    void unansweredRecordIsLookedUpBeforeItIsSentAgain_data()
    {
        QTest::addColumn<int>("minute"); // a moment of its own on the server's shared log
        // true makes the server store the record before it hangs, as a server that kept the record
        // but never answered would.
        QTest::addColumn<bool>("serverKeptIt");
        QTest::addColumn<QJsonObject>("logsFault");
        // How many mark requests the follow-up run should send.
        QTest::addColumn<int>("sentAgain");
        QTest::addColumn<QString>("message");
        // Found in the log, so not sent again; missing, so sent once; log answers 500, so the run
        // neither sends nor marks the row and reports failure.
        QTest::newRow("kept") << 1 << true << QJsonObject() << 0
                              << "Synced 1/1 records with original timestamps";
        QTest::newRow("not kept") << 2 << false << QJsonObject() << 1
                                  << "Synced 1/1 records with original timestamps";
        QTest::newRow("log unreadable")
            << 3 << true << QJsonObject{{"status", 500}, {"body", "{}"}} << 0 << "Failed to sync records";
    }
    void unansweredRecordIsLookedUpBeforeItIsSentAgain()
    {
        QFETCH(int, minute);
        QFETCH(bool, serverKeptIt);
        QFETCH(QJsonObject, logsFault);
        QFETCH(int, sentAgain);
        QFETCH(QString, message);
        // Each row uses its own minute so that copies on the shared server log from other rows or
        // runs are not counted.
        ManualClock clock(QDateTime(QDate(2025, 2, 3), QTime(8, minute, 30, 456)));
        auto &manager = makeManager();
        m_env->timings.requestTimeLimitCap = (300ms);
        // The hang lasts past the 300 ms cap, so the tap times out after its request has left.
        m_server.setFault(markPath, {{"hang", true}, {"handle_first", serverKeptIt}});
        const AttendanceResult tap = await(manager.recordAttendance(employee, QStringLiteral("time_in")));
        QVERIFY2(tap.message.startsWith(QStringLiteral("Connection error: TimeoutException")),
                 qPrintable(tap.message));
        // An unanswered request leaves the row unsynced but flagged as sending; that flag is what
        // makes the next run ask the server's log first.
        QCOMPARE(column(QStringLiteral("SELECT is_synced || '/' || sending FROM attendance")),
                 QVariantList{QStringLiteral("0/1")});
        // Clears the hang and the request list, so the counts below cover only the follow-up run.
        m_server.reset();
        if (!logsFault.isEmpty())
            m_server.setFault(QStringLiteral("/api/get_logs.php"), logsFault);

        const AttendanceResult sync = await(manager.syncPendingRecords());
        QCOMPARE(sync.message, message);
        QCOMPARE(requestsTo(markPath).size(), sentAgain);
        // Exactly one log query per run, whatever the row's outcome.
        QCOMPARE(requestsTo(QStringLiteral("/api/get_logs.php")).size(), 1);
        QCOMPARE(column(QStringLiteral("SELECT is_synced FROM attendance")),
                 QVariantList{logsFault.isEmpty() ? 1 : 0});
        const QJsonArray logs =
            httpGet(m_server.baseUrl() + QStringLiteral("/api/get_logs.php?employee_id=") + employee)
                .json()
                .value("data")
                .toArray();
        const QString stamp = DateTimeFormat::toTimestampText(clock.now());
        const auto copies = std::count_if(
            logs.begin(), logs.end(), [&](const QJsonValue &entry) { return entry[u"timestamp"] == stamp; });
        // The server holds one copy when it kept the first request or when the run sent it again,
        // and never two.
        QCOMPARE(copies, logsFault.isEmpty() || serverKeptIt ? 1 : 0);
    }

    // Records and log entries match on type and whole second: the fraction and a 'T' or space
    // separator are ignored, and a non-text timestamp never matches.
    void serverLogEntryMatchesByTypeAndSecond_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<bool>("same");
        const auto entry = [](const QJsonValue &type, const QJsonValue &timestamp) {
            return QJsonObject{{"type", type}, {"timestamp", timestamp}};
        };
        QTest::newRow("as sent") << entry("time_in", "2025-03-04T09:15:02.120") << true;
        QTest::newRow("other fraction") << entry("time_in", "2025-03-04T09:15:02.999") << true;
        QTest::newRow("space, no fraction") << entry("time_in", "2025-03-04 09:15:02") << true;
        QTest::newRow("next second") << entry("time_in", "2025-03-04T09:15:03.120") << false;
        QTest::newRow("other type") << entry("time_out", "2025-03-04T09:15:02.120") << false;
        QTest::newRow("not a text") << entry("time_in", 1741079702) << false;
    }
    void serverLogEntryMatchesByTypeAndSecond()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(bool, same);
        const AttendanceRecord record{1, employee, QStringLiteral("time_in"),
                                      QDateTime(QDate(2025, 3, 4), QTime(9, 15, 2, 120)), false};
        // Compares the two keys directly, with no manager or server involved.
        QCOMPARE(ServerLogCheck::entryKey(entry) == ServerLogCheck::recordKey(record), same);
    }

    // A 200,000-character server message must be cut in the logged reply line to under 600
    // characters with a count of the rest.
    void longReplyBodyIsCutInTheLog()
    {
        auto &manager = makeManager();
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        const QString message(200000, u'x');
        // The error body makes the run log the server's reply for record 1.
        m_server.setFault(markPath,
                          {{"body", QString(uR"({"status":"error","message":")" + message + uR"("})")}});
        DiagnosticsCapture diagnostics;
        await(manager.syncPendingRecords());
        const QStringList lines =
            diagnostics.lines().filter(QStringLiteral("Server response for record 1: "));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].size() < 600, qPrintable(QString::number(lines[0].size())));
        QVERIFY(lines[0].endsWith(QStringLiteral(" more characters)")));
    }

    // ---- sync -----------------------------------------------------------------------------

    void syncNothingToDo_data()
    {
        // Offline, the run answers at once even with a row waiting; online with an empty table it
        // reports nothing pending. Both give syncedCount 0.
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("message");
        QTest::newRow("offline") << false
                                 << "No network connection. Records will sync automatically when online.";
        QTest::newRow("nothing waiting") << true << "No pending records to sync";
    }
    void syncNothingToDo()
    {
        QFETCH(bool, online);
        QFETCH(QString, message);
        auto &manager = makeManager(online ? ConnectionKind::Wifi : ConnectionKind::None);
        // The waiting row proves the offline answer comes before any look at the table.
        if (!online)
            storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        const AttendanceResult result = await(manager.syncPendingRecords());
        QCOMPARE(result,
                 (AttendanceResult{.status = ResultStatus::Info, .message = message, .syncedCount = 0}));
        QVERIFY(!manager.isSyncing());
    }

    void syncMixedOutcomes()
    {
        // Starting offline keeps the start-up from running a sync, so all three rows are still
        // waiting when the run begins.
        auto &manager = makeManager(ConnectionKind::None);
        for (int i = 0; i < 3; ++i)
            storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, i)));
        DiagnosticsCapture diagnostics;
        // The control API arms one fault per path, so each is armed as its record is about to go.
        diagnostics.setHook([this](const QString &line) {
            // Each fault is armed by the diagnostics line logged just before its record's request,
            // so record 1 goes out with none.
            if (line.startsWith(QStringLiteral("Syncing record ID: 2,")))
                m_server.setFault(markPath,
                                  {{"status", 500}, {"body", R"({"status":"error","message":"db down"})"}});
            else if (line.startsWith(QStringLiteral("Syncing record ID: 3,")))
                m_server.setFault(markPath, {{"status", 200},
                                             {"body", R"({"status":"error","message":"Duplicate entry"})"}});
        });
        // Online without a change event: the run is asked for by hand.
        m_env->connectivity.blockSignals(true);
        // With signals blocked the kind change fires no event and starts no run; the explicit run
        // checks the connection itself and finds Wifi.
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        m_env->connectivity.blockSignals(false);
        const AttendanceResult result = await(manager.syncPendingRecords());
        // With the hook cleared no fault is armed again, so the second run goes through cleanly.
        diagnostics.setHook({});
        // One record synced is enough for success; syncAllFailing shows partial_error when none
        // is.
        QCOMPARE(resultStatusText(result.status), QStringLiteral("success"));
        QCOMPARE(result.message, QStringLiteral("Synced 1/3 records with original timestamps"));
        QCOMPARE(result.syncedCount.value_or(-1), 1);
        QCOMPARE(result.totalCount.value_or(-1), 3);
        // A non-200 reply gives "HTTP error" with the status; a 200 carrying an error gives
        // "Server error" with the server's message.
        QCOMPARE(result.errors.value_or(QStringList()),
                 (QStringList{"HTTP error for record 2: 500", "Server error for record 3: Duplicate entry"}));
        QCOMPARE(column(QStringLiteral("SELECT id FROM attendance WHERE is_synced = 0")),
                 (QVariantList{2, 3}));
        QVERIFY(diagnostics.has(QStringLiteral("Found 3 unsynced records to sync")));
        QVERIFY(diagnostics.has(QStringLiteral(
            "Syncing record ID: 1, type: time_in, original timestamp: 2025-03-04T09:00:00.000")));
        QVERIFY(diagnostics.has(QStringLiteral(
            "Successfully synced record ID: 1 with original timestamp: 2025-03-04T09:00:00.000")));
        QVERIFY(diagnostics.hasPrefix(QStringLiteral("Server response for record 3: {")));
        QCOMPARE(requestsTo(markPath).size(), 3);
        // syncPendingRecords itself tells no listener.
        QVERIFY(m_syncEvents.isEmpty());

        // The next run sends only the two that wait.
        const AttendanceResult again = await(manager.syncPendingRecords());
        QCOMPARE(again.message, QStringLiteral("Synced 2/2 records with original timestamps"));
    }

    // A row whose timestamp cannot be read is skipped and left waiting, and the totals count only
    // the readable rows, so 2/2.
    void unreadableRowDoesNotStopTheSync()
    {
        auto &manager = makeManager();
        for (int i = 0; i < 3; ++i)
            storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, i)));
        // Writes through the manager's own connection; column returns an empty list for an UPDATE.
        column(QStringLiteral("UPDATE attendance SET timestamp = 'garbled' WHERE id = 2"));
        const AttendanceResult result = await(manager.syncPendingRecords());
        QCOMPARE(result.message, QStringLiteral("Synced 2/2 records with original timestamps"));
        QCOMPARE(requestsTo(markPath).size(), 2);
        QCOMPARE(column(QStringLiteral("SELECT id || ' ' || timestamp FROM attendance WHERE is_synced = 0")),
                 QVariantList{QStringLiteral("2 garbled")});
    }

    void eachMarkIsCommittedBeforeTheNextRequest()
    {
        makeManager(ConnectionKind::None);
        for (int i = 0; i < 3; ++i)
            storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, i)));
        // What a process killed as each request leaves would find on disk.
        QStringList committedAtSend;
        {
            // A second, separately named connection to the same file sees only what the manager
            // has committed, as a fresh process would.
            QSqlDatabase outside =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
            outside.setDatabaseName(QDir(m_env->app().dataDir).filePath(AttendanceDatabase::fileName));
            QVERIFY(outside.open());
            DiagnosticsCapture diagnostics;
            diagnostics.setHook([&](const QString &line) {
                if (!line.startsWith(QStringLiteral("Syncing record ID: ")))
                    return;
                QSqlQuery synced(outside);
                synced.exec(QStringLiteral("SELECT group_concat(id) FROM attendance WHERE is_synced = 1"));
                synced.next();
                // section gives "Syncing record ID: 2", mid(19) drops the 19-character prefix to
                // leave "2", and group_concat lists the ids already committed as synced, empty
                // when there are none.
                committedAtSend.append(line.section(u',', 0, 0).mid(19) + u": " + synced.value(0).toString());
            });
            m_env->connectivity.setKind(ConnectionKind::Wifi);
            QTRY_COMPARE(m_syncEvents.size(), 1);
            QCOMPARE(m_syncEvents[0].syncedCount.value_or(-1), 3);
        }
        // Removed only after the scope has destroyed the QSqlDatabase and QSqlQuery handles that
        // use the connection.
        QSqlDatabase::removeDatabase(QStringLiteral("outside"));
        // Before record 2 is sent, record 1's mark is already on disk, and before record 3, both
        // earlier marks are.
        QCOMPARE(committedAtSend, (QStringList{"1: ", "2: 1", "3: 1,2"}));
    }

    void syncAllFailing_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("firstError");
        // count -1 keeps the fault for every request, so both records fail.
        QTest::newRow("500") << QJsonObject{{"status", 500}, {"body", ""}, {"count", -1}}
                             << "HTTP error for record 1: 500";
        QTest::newRow("html 200") << QJsonObject{{"status", 200},
                                                 {"body", "<!DOCTYPE html><p>Gateway</p>"},
                                                 {"content_type", "text/html"},
                                                 {"count", -1}}
                                  << "Exception for record 1: FormatException";
        QTest::newRow("no answer") << QJsonObject{{"hang", true}, {"count", -1}}
                                   << "Exception for record 1: TimeoutException";
    }
    void syncAllFailing()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, firstError);
        auto &manager = makeManager();
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        storeWaiting(QStringLiteral("time_out"), QDateTime(QDate(2025, 3, 4), QTime(17, 0)));
        // Two hanging requests at 300 ms each stay well inside the 5 s bound below.
        m_env->timings.requestTimeLimitCap = (300ms);
        m_server.setFault(markPath, fault);
        DiagnosticsCapture diagnostics;
        QElapsedTimer elapsed;
        elapsed.start();
        const AttendanceResult result = await(manager.syncPendingRecords());
        QVERIFY(elapsed.elapsed() < 5000);
        // No record synced gives partial_error with a generic message, but still the per-record
        // errors and counts.
        QCOMPARE(resultStatusText(result.status), QStringLiteral("partial_error"));
        QCOMPARE(result.message, QStringLiteral("Failed to sync records"));
        QCOMPARE(result.syncedCount.value_or(-1), 0);
        QCOMPARE(result.totalCount.value_or(-1), 2);
        const QStringList errors = result.errors.value_or(QStringList());
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[0].startsWith(firstError), qPrintable(errors[0]));
        if (firstError.startsWith(QStringLiteral("Exception")))
            QVERIFY(diagnostics.hasPrefix(QStringLiteral("Exception syncing record 1: ")));
        QCOMPARE(column(QStringLiteral("SELECT id FROM attendance WHERE is_synced = 0")),
                 (QVariantList{1, 2}));
    }

    void unansweredRequestEndsAtItsTimeLimit()
    {
        auto &manager = makeManager();
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        m_env->timings.requestTimeLimitCap = (500ms);
        m_server.setFault(markPath, {{"hang", true}});
        QElapsedTimer elapsed;
        elapsed.start();
        const AttendanceResult result = await(manager.syncPendingRecords());
        const qint64 took = elapsed.elapsed();
        // At least 450 ms proves the request waits out its 500 ms cap; under 2.5 s proves it ends
        // there.
        QVERIFY2(took >= 450 && took < 2500, qPrintable(QString::number(took)));
        QVERIFY(result.errors.value_or(QStringList())
                    .value(0)
                    .startsWith(QStringLiteral("Exception for record 1: TimeoutException")));
    }

    void syncAlreadyInProgress()
    {
        auto &manager = makeManager();
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        // A 300 ms delay keeps the first run busy long enough for the second call to find it
        // running.
        m_server.setFault(markPath, {{"delay_ms", 300}});
        // Started but not awaited; isSyncing becomes true once the run is under way.
        auto first = manager.syncPendingRecords();
        QTRY_VERIFY(manager.isSyncing());
        // The second call returns at once without sending or waiting for the first.
        const AttendanceResult second = await(manager.syncPendingRecords());
        QCOMPARE(second,
                 (AttendanceResult{
                     .status = ResultStatus::Info, .message = "Sync already in progress", .syncedCount = 0}));
        // The first run finishes normally and sends its record exactly once.
        const AttendanceResult done = QCoro::waitFor(first);
        QCOMPARE(done.syncedCount.value_or(-1), 1);
        QVERIFY(!manager.isSyncing());
        QCOMPARE(requestsTo(markPath).size(), 1);
    }

    void recordingRacingASyncRunSendsTheRecordOnce()
    {
        auto &manager = makeManager();
        // A waiting row, so the run has something of its own to send besides the tap's row.
        const qint64 older =
            storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(8, 0)));
        // The recording's ping is slow, so a sync run starts and reads the table after the
        // recording has stored its row but before it has sent it.
        m_server.setFault(pingPath, {{"delay_ms", 400}});
        DiagnosticsCapture diagnostics;
        // The tap stores its row and then stalls in the 400 ms ping, so the run below reads both
        // rows.
        auto recording = manager.recordAttendance(employee, QStringLiteral("time_out"));
        QVERIFY(!recording.isReady());
        const AttendanceResult sync = await(manager.syncPendingRecords());
        QCOMPARE(sync.message, QStringLiteral("Synced 1/1 records with original timestamps"));
        const AttendanceResult recorded = QCoro::waitFor(recording);
        QCOMPARE(resultStatusText(recorded.status), QStringLiteral("success"));
        const qint64 newer = *recordOf(recorded).id;
        // The run must recognise the row a tap is still sending and skip it, logging that it did
        // so.
        QVERIFY(diagnostics.has(
            QStringLiteral("Leaving record ID: %1 to the recording that is sending it").arg(newer)));
        const auto sent = requestsTo(markPath);
        // The run's request comes first because the tap's ping is still delayed.
        QCOMPARE(sent.size(), 2); // the older record once by the run, the new one once by the recording
        QCOMPARE(formTimestamp(sent[0]), QStringLiteral("2025-03-04T08:00:00.000"));
        QVERIFY(sent[1].value("body").toString().contains(QStringLiteral("type=time_out")));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE is_synced = 0")),
                 QVariantList{0});
        Q_UNUSED(older);
    }

    // ---- connectivity, timer, listeners ---------------------------------------------------

    void startUpWithThreeWaitingRecords()
    {
        // Rows are stored before the manager starts: hours 9, 10 and 11 on the previous day,
        // alternating time_in and time_out.
        for (int i = 0; i < 3; ++i)
            storeWaiting(i % 2 ? QStringLiteral("time_out") : QStringLiteral("time_in"),
                         QDateTime(QDate(2025, 3, 3), QTime(9 + i, 0)));
        DiagnosticsCapture diagnostics;
        // Not waiting for idle, so the test observes the start-up run and event order as they
        // happen.
        makeManager(ConnectionKind::Ethernet, Timings().attendanceSyncInterval, false);
        // The start-up counts as a restored connection: a sync run and its event, then the network
        // event.
        QTRY_COMPARE(m_eventOrder.size(), 2);
        QCOMPARE(m_eventOrder, (QStringList{"sync", "network"}));
        QCOMPARE(resultStatusText(m_syncEvents[0].status), QStringLiteral("success"));
        QCOMPARE(m_syncEvents[0].message, QStringLiteral("Synced 3/3 records with original timestamps"));
        QCOMPARE(m_networkEvents, QList<bool>{true});
        const auto sent = requestsTo(markPath);
        QCOMPARE(sent.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(formTimestamp(sent[i]),
                     QStringLiteral("2025-03-03T%1:00:00.000").arg(9 + i, 2, 10, QLatin1Char('0')));
        QVERIFY(diagnostics.has(QStringLiteral("Network monitoring initialized")));
        QVERIFY(diagnostics.has(QStringLiteral("Connection restored, syncing pending records")));
        QVERIFY(diagnostics.has(QStringLiteral("Network status changed: true")));
        // The restored-connection run is started before the status change is announced.
        QVERIFY(diagnostics.indexOf(QStringLiteral("Connection restored, syncing pending records")) <
                diagnostics.indexOf(QStringLiteral("Network status changed: true")));
    }

    void changeToNoneIsOfflineAtOnceWithoutPing()
    {
        auto &manager = makeManager(ConnectionKind::Wifi);
        QVERIFY(manager.isOnline());
        m_networkEvents.clear();
        // Clears start-up requests, so any request the change to None might cause would show.
        m_server.reset();
        m_env->connectivity.setKind(ConnectionKind::None);
        // Going to None needs no ping, so the state and the listener call happen inside setKind.
        QVERIFY(!manager.isOnline()); // at once, before any event is processed
        QCOMPARE(m_networkEvents, QList<bool>{false});
        // Nothing was started that could still send a request.
        QVERIFY(manager.isIdle());
        QVERIFY(m_server.requests().isEmpty());
    }

    void noneToWifiWhileServerIsDown()
    {
        auto &manager = makeManager(ConnectionKind::None);
        // count -1 keeps every ping failing, so a Wifi connection alone does not make the manager
        // online.
        m_server.setFault(pingPath, {{"status", 503}, {"body", ""}, {"count", -1}});
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        waitUntilIdle();
        QVERIFY(!manager.isOnline());
        // It was offline before and stays offline, so no listener is told anything and no run
        // starts.
        QVERIFY(m_networkEvents.isEmpty());
        QVERIFY(m_syncEvents.isEmpty());
        QCOMPARE(requestsTo(pingPath).size(), 1);
    }

    void timerTickWhileOfflineSendsNothing()
    {
        // Online by kind but the server is down at start, so the manager believes it is offline.
        m_server.setFault(pingPath, {{"status", 503}, {"body", ""}, {"count", -1}});
        // The 503 ping at start-up leaves the manager offline despite Ethernet, and the 100 ms
        // interval makes ticks come fast.
        auto &manager = makeManager(ConnectionKind::Ethernet, 100ms);
        QVERIFY(!manager.isOnline());
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        // The server comes back without any change event.
        m_server.reset();
        DiagnosticsCapture diagnostics;
        // The timer is found by its object name; four ticks are enough to show none of them acts
        // while offline.
        QSignalSpy ticks(manager.findChild<QTimer *>(QStringLiteral("syncTimer")), &QTimer::timeout);
        QTRY_VERIFY(ticks.count() >= 4);
        // A tick that acted would have started its run at once.
        QVERIFY(manager.isIdle());
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(!diagnostics.has(QStringLiteral("Periodic sync timer triggered")));
        QCOMPARE(column(QStringLiteral("SELECT is_synced FROM attendance")), QVariantList{0});
    }

    void serverAwayIsPingedAgainOnABackoff()
    {
        // The recheck delay starts at 100 ms and doubles up to the 400 ms cap: 100, 200, 400, 400.
        m_env->timings.offlineRecheckFirst = 100ms;
        m_env->timings.offlineRecheckCap = 400ms;
        m_server.setFault(pingPath, {{"status", 503}, {"body", ""}, {"count", -1}});
        // Not waiting for idle, so the first scheduled recheck is seen before it runs.
        auto &manager = makeManager(ConnectionKind::Ethernet, Timings().attendanceSyncInterval, false);
        using Delay = std::optional<std::chrono::milliseconds>;
        for (const auto delay : {100ms, 200ms, 400ms, 400ms})
            QTRY_COMPARE(manager.pendingRecheckDelay(), Delay(delay));
        QVERIFY(m_networkEvents.isEmpty()); // offline from the start: no change to tell

        // A new connection is checked at once and the backoff starts over.
        waitUntilIdle();
        const qsizetype pings = requestsTo(pingPath).size();
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        QTRY_VERIFY(requestsTo(pingPath).size() > pings);
        // A new connection resets the backoff to its first delay.
        QTRY_COMPARE(manager.pendingRecheckDelay(), Delay(100ms));

        // No connection: nothing to ping.
        m_env->connectivity.setKind(ConnectionKind::None);
        // No connection leaves nothing to recheck, so the pending delay is cleared at once.
        QCOMPARE(manager.pendingRecheckDelay(), Delay());
    }

    void timerTickWhileOnlineSyncsAndNotifies()
    {
        // 150 ms instead of the default five minutes asserted at 728, so a tick comes within the
        // test.
        auto &manager = makeManager(ConnectionKind::Ethernet, 150ms);
        QVERIFY(manager.isOnline());
        QCOMPARE(manager.syncInterval(), 150ms);
        QCOMPARE(Timings().attendanceSyncInterval, 300'000ms);
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        DiagnosticsCapture diagnostics;
        // Waits for a run that synced the row; runs from earlier ticks found nothing and reported
        // 0.
        QTRY_VERIFY(!m_syncEvents.isEmpty() && m_syncEvents.last().syncedCount.value_or(-1) == 1);
        QCOMPARE(m_syncEvents.last().message, QStringLiteral("Synced 1/1 records with original timestamps"));
        QVERIFY(diagnostics.has(QStringLiteral("Periodic sync timer triggered")));
        // Stops the 150 ms timer before cleanup waits for the manager to be idle.
        manager.dispose();
    }

    void listenersSurviveAThrowingOne()
    {
        auto &manager = makeManager(ConnectionKind::Wifi);
        QStringList calls;
        QObject key1, key2, key3;
        // Drops makeManager's listener so calls holds only the listeners added here.
        manager.removeNetworkStatusListener(this);
        manager.addNetworkStatusListener(&key1, [&](bool) { calls << "first"; });
        manager.addNetworkStatusListener(&key2, [&](bool) -> void {
            calls << "throws";
            throw std::runtime_error("boom");
        });
        manager.addNetworkStatusListener(&key3, [&](bool) { calls << "third"; });
        // A second listener under key1 is not added: "duplicate" never appears in calls.
        manager.addNetworkStatusListener(&key1, [&](bool) { calls << "duplicate"; });
        const QObject absent;
        manager.removeNetworkStatusListener(&absent); // absent: nothing happens
        DiagnosticsCapture diagnostics;
        // The change to None calls listeners synchronously; the throwing one is caught and logged
        // and the third still runs.
        m_env->connectivity.setKind(ConnectionKind::None);
        QCOMPARE(calls, (QStringList{"first", "throws", "third"}));
        QVERIFY(diagnostics.has(QStringLiteral("Error in network status listener: boom")));

        manager.removeNetworkStatusListener(&key2);
        calls.clear();
        m_env->connectivity.setKind(ConnectionKind::Ethernet);
        // Ethernet needs a ping before listeners are told, hence the polling compare.
        QTRY_COMPARE(calls, (QStringList{"first", "third"}));
    }

    void syncListenerThrowing()
    {
        // Stored before the manager exists; the change to Wifi below starts the run that calls the
        // listeners.
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        auto &manager = makeManager(ConnectionKind::None);
        QObject a, b;
        bool secondCalled = false;
        manager.addSyncCompletionListener(
            &a, [](const AttendanceResult &) { throw std::runtime_error("bad listener"); });
        // Registered after the throwing listener, so being called proves the exception did not
        // stop the loop.
        manager.addSyncCompletionListener(&b, [&](const AttendanceResult &) { secondCalled = true; });
        DiagnosticsCapture diagnostics;
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        QTRY_VERIFY(secondCalled);
        QVERIFY(diagnostics.has(QStringLiteral("Error in sync completion listener: bad listener")));
    }

    void disposeStopsWatchAndTimer()
    {
        auto &manager = makeManager(ConnectionKind::None, 100ms);
        manager.dispose();
        // dispose leaves the manager stopped; the polling check allows for the timer to be removed
        // later than at once.
        QVERIFY(!manager.isStarted());
        QTRY_VERIFY(!manager.findChild<QTimer *>(QStringLiteral("syncTimer"))); // no timer left to tick
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        // Not watched any more, so this change starts nothing and isOnline keeps its old value.
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        // A watched change would have started its handling at once.
        QVERIFY(manager.isIdle());
        QVERIFY(!manager.isOnline());
        QVERIFY(m_server.requests().isEmpty());
        // Recording, isConnected and explicit runs still work.
        QVERIFY(await(manager.isConnected()));
        const AttendanceResult sync = await(manager.syncPendingRecords());
        QCOMPARE(sync.syncedCount.value_or(-1), 1);
        QCOMPARE(
            resultStatusText(await(manager.recordAttendance(employee, QStringLiteral("time_out"))).status),
            QStringLiteral("success"));
        // dispose dropped the listeners, and no network change was reported after it anyway.
        QVERIFY(m_networkEvents.isEmpty()); // listeners were dropped
    }

    void restartAfterDisposeWatchesAgain()
    {
        auto &manager = makeManager(ConnectionKind::None);
        manager.dispose();
        // makeManager returns the same manager, starts it again and registers the listeners anew.
        makeManager(ConnectionKind::None);
        QVERIFY(manager.isStarted());
        storeWaiting(QStringLiteral("time_in"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        // The reconnection's run comes first; the 100 ms timer may add its own runs right after.
        QTRY_VERIFY(!m_syncEvents.isEmpty());
        QCOMPARE(m_syncEvents[0].syncedCount.value_or(-1), 1);
    }

    // A listener whose owner object is destroyed is dropped without ever being removed.
    void listenerOfADestroyedOwnerIsForgotten()
    {
        auto &manager = makeManager(ConnectionKind::Wifi);
        QStringList calls;
        auto gone = std::make_unique<QObject>();
        QObject stays;
        manager.addNetworkStatusListener(gone.get(), [&](bool) { calls << "gone"; });
        manager.addNetworkStatusListener(&stays, [&](bool) { calls << "stays"; });
        gone.reset(); // never removed
        m_env->connectivity.setKind(ConnectionKind::None);
        QCOMPARE(calls, QStringList{"stays"});
    }

    void managerUsesTheDatabaseOfTheDataFolder()
    {
        auto &manager = makeManager(ConnectionKind::None);
        // The app's manager and this manager are one object, and its database lives in the app's
        // data directory.
        QCOMPARE(&m_env->app().attendance, &manager);
        QCOMPARE(m_env->app().database.dataDirectory(), m_env->app().dataDir);
        QCOMPARE(
            resultStatusText(await(manager.recordAttendance(employee, QStringLiteral("time_in"))).status),
            QStringLiteral("partial_success"));
        // A tap made offline still creates the database file in the data directory.
        QVERIFY(QFile::exists(QDir(m_env->app().dataDir).filePath(AttendanceDatabase::fileName)));
    }
};

// A core application without GUI; its event loop drives the awaited tasks, timers and QTRY polls.
QTEST_GUILESS_MAIN(TestAttendanceManager)
#include "tst_attendancemanager.moc"
