/*
 * Runs a separate helper program to record or sync taps, kills it with SIGKILL at chosen moments,
 * and then checks what survived in the data folder and on a DevServer. A later run of the program
 * is rebuilt in-process: settings, HTTP client, fake connectivity, API, reachability, accounts and
 * NetworkAwareAttendanceManager are assembled over the same data folder. Helper functions store
 * waiting records, read back the timestamps the server holds, seed the server's employee and start
 * the helper in sync mode. Server faults that handle a request before answering it late, or never,
 * create the window where the server has a record but the client never hears back.
 */
#include "account/accountstore.h"
#include "attendance/attendanceapi.h"
#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "awaittask.h"
#include "core/backgroundwork.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "devserver.h"
#include "fakeconnectivityservice.h"
#include "testhttp.h"
#include "testnetwork.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString employee = QStringLiteral("E001");

// Waiting records as an earlier run of the program left them, one a minute from 08:00.
void storeWaiting(const QString &dataDir, int count)
{
    // Opened without a gate, as the program itself would open it.
    AttendanceDatabase database(dataDir);
    for (int i = 0; i < count; ++i) {
        // Record i falls at 08:00 plus i minutes and alternates type; for example, i = 3 gives
        // 08:03 and time_out.
        const QDateTime moment(QDate(2025, 3, 4), QTime(8, 0).addSecs(60 * i));
        QVERIFY(await(database.insertRecord({std::nullopt, employee,
                                             i % 2 ? QStringLiteral("time_out") : QStringLiteral("time_in"),
                                             moment, false}))
                    .ok());
    }
}

QStringList serverTimestamps(const DevServer &server)
{
    QStringList stamps;
    // Reads the data array from get_logs.php; a missing array gives an empty list.
    const QJsonArray logs =
        httpGet(server.baseUrl() + QStringLiteral("/api/get_logs.php?employee_id=") + employee)
            .json()
            .value("data")
            .toArray();
    for (const QJsonValue &entry : logs)
        stamps.append(entry[u"timestamp"].toString());
    return stamps;
}

bool startServer(DevServer &server)
{
    // Seeding is tried only if the server started.
    return server.start() && server.seedEmployees({QJsonObject{
                                 {"employee_id", employee}, {"username", "e001"}, {"password", "pw"}}});
}

void startSyncHelper(QProcess &child, const QTemporaryDir &dir, const DevServer &server)
{
    child.setProgram(QStringLiteral(ATTENDANCE_TAP_HELPER_PATH));
    // Sync mode takes the data folder, the settings file and the server URL, in that order.
    child.setArguments({QStringLiteral("--sync"), dir.filePath(QStringLiteral("data")),
                        dir.filePath(QStringLiteral("settings.ini")), server.baseUrl()});
    child.setReadChannel(QProcess::StandardOutput);
    child.start();
}
} // namespace

// A tap is durable when recordAttendance has stored it: a process killed (SIGKILL) right after
// keeps the row, and the next run sends it with its original timestamp. A process killed while
// it sends leaves no second copy on the server.
class TestAttendanceDurability : public QObject
{
    Q_OBJECT

private slots:
    // The helper's tap mode takes the data folder, settings file, employee and type. It prints
    // "recorded <id> <timestamp> partial_success" on stderr, and the test kills it as soon as that
    // line appears.
    void killedRightAfterRecordingKeepsTheTap()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString dataDir = dir.filePath(QStringLiteral("data"));

        QStringList recorded;
        for (const QString &type : {QStringLiteral("time_in"), QStringLiteral("time_out")}) {
            QProcess child;
            child.setProgram(QStringLiteral(ATTENDANCE_TAP_HELPER_PATH));
            child.setArguments(
                {dataDir, dir.filePath(QStringLiteral("settings.ini")), QStringLiteral("E001"), type});
            child.start();
            QVERIFY(child.waitForStarted());
            // Compiled once; the second capture is the stored timestamp text.
            static const QRegularExpression line(QStringLiteral("^recorded (\\d+) (\\S+) partial_success$"));
            QRegularExpressionMatch match;
            child.setReadChannel(QProcess::StandardError);
            QDeadlineTimer deadline(20000);
            // Polls in 100 ms steps for up to 20 s.
            while (!match.hasMatch() && !deadline.hasExpired()) {
                child.waitForReadyRead(100);
                while (child.canReadLine()) {
                    const QString text = QString::fromUtf8(child.readLine()).trimmed();
                    if (line.match(text).hasMatch())
                        match = line.match(text);
                }
            }
            QVERIFY2(match.hasMatch(), qPrintable(QString::fromUtf8(child.readAllStandardOutput())));
            // The kill comes right after the line is printed.
            child.kill(); // SIGKILL: no destructor, no close, no checkpoint
            QVERIFY(child.waitForFinished());
            // CrashExit confirms the process died from the kill and did not exit cleanly.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            recorded.append(match.captured(2));
        }

        // A later run of the program.
        AttendanceDatabase database(dataDir);
        const QList<AttendanceRecord> waiting = await(database.getUnsyncedRecords());
        QCOMPARE(waiting.size(), 2);
        // The row kept the exact timestamp text the helper printed.
        QCOMPARE(waiting[0].timestampText(), recorded[0]);
        QCOMPARE(waiting[0].type, QStringLiteral("time_in"));
        QCOMPARE(waiting[1].timestampText(), recorded[1]);

        DevServer server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(server.seedEmployees(
            {QJsonObject{{"employee_id", "E001"}, {"username", "e001"}, {"password", "pw"}}}));
        const Timings timings;
        // A separate settings file, so nothing the helpers wrote is reused.
        SettingsStore settings(dir.filePath(QStringLiteral("settings2.ini")));
        HttpClient http(testNetwork(), timings);
        FakeConnectivityService connectivity(ConnectionKind::Ethernet);
        BackgroundWork background;
        const AttendanceApi api(http, server.baseUrl());
        Reachability reachability(connectivity, api);
        const AccountStore accounts(settings, server.baseUrl());
        NetworkAwareAttendanceManager manager(settings, accounts, http, api, reachability, database,
                                              background, timings);
        const AttendanceResult result = await(manager.syncPendingRecords());
        QCOMPARE(result.message, QStringLiteral("Synced 2/2 records with original timestamps"));
        QStringList sent;
        // Takes everything after the first "timestamp=" in each mark request body, so this relies
        // on the timestamp being the body's last field.
        for (const QJsonValue &request : server.requests()) {
            const QString body = request.toObject().value("body").toString();
            if (request.toObject().value("path").toString() == QLatin1String("/api/mark_attendance.php"))
                sent.append(
                    QUrl::fromPercentEncoding(body.section(QStringLiteral("timestamp="), 1).toUtf8()));
        }
        // Both the order and the values match what the helpers recorded.
        QCOMPARE(sent, recorded);
        // Waits for the manager's background work to settle before the objects on the stack are
        // destroyed.
        QTRY_VERIFY(manager.isIdle());
    }

    // One waiting record, and a server that stores it but never answers.
    void killedAfterTheServerKeptTheRecordSendsItNoMore()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        storeWaiting(dir.filePath(QStringLiteral("data")), 1);
        DevServer server;
        QVERIFY2(startServer(server), qPrintable(server.output()));
        // The server stores the record; its reply never leaves, and the program dies waiting.
        server.setFault(QStringLiteral("/api/mark_attendance.php"), {{"hang", true}, {"handle_first", true}});
        QProcess child;
        startSyncHelper(child, dir, server);
        QVERIFY(child.waitForStarted());
        // The kill waits until the server holds the record.
        QTRY_COMPARE_WITH_TIMEOUT(serverTimestamps(server).size(), 1, 20000);
        child.kill();
        QVERIFY(child.waitForFinished());
        // The checks below rely on the fault being gone and the request list starting empty after
        // reset, while the stored log stays.
        server.reset();

        // The next run of the program.
        const Timings timings;
        SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
        HttpClient http(testNetwork(), timings);
        FakeConnectivityService connectivity(ConnectionKind::Ethernet);
        BackgroundWork background;
        AttendanceDatabase database(dir.filePath(QStringLiteral("data")));
        const AttendanceApi api(http, server.baseUrl());
        Reachability reachability(connectivity, api);
        const AccountStore accounts(settings, server.baseUrl());
        NetworkAwareAttendanceManager manager(settings, accounts, http, api, reachability, database,
                                              background, timings);
        const AttendanceResult result = await(manager.syncPendingRecords());
        // Reported as synced even though no mark request was sent: the record was found on the
        // server instead.
        QCOMPARE(result.message, QStringLiteral("Synced 1/1 records with original timestamps"));
        for (const QJsonValue &request : server.requests())
            QVERIFY(request[u"path"].toString() != QLatin1String("/api/mark_attendance.php"));
        // Exactly one copy, with the original 08:00 time.
        QCOMPARE(serverTimestamps(server), QStringList{QStringLiteral("2025-03-04T08:00:00.000")});
        QVERIFY(await(database.getUnsyncedRecords()).isEmpty());
    }

    // Killed again and again while it sends; every record ends on the server exactly once.
    // VORLANE_KILL_LOOP_RECORDS=500 makes it the long run (about 120 kills, a minute or so).
    void killLoopLeavesEachRecordOnTheServerOnce()
    {
        // Defaults to 60 records when the variable is not set.
        const int records = qEnvironmentVariableIsSet("VORLANE_KILL_LOOP_RECORDS")
                                ? qEnvironmentVariableIntValue("VORLANE_KILL_LOOP_RECORDS")
                                : 60;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        storeWaiting(dir.filePath(QStringLiteral("data")), records);
        DevServer server;
        QVERIFY2(startServer(server), qPrintable(server.output()));
        // Each record is stored as it arrives and answered a little later: a kill in between
        // makes a second copy unless the next run looks it up first.
        const QString markPath = QStringLiteral("/api/mark_attendance.php");
        // Each mark request is handled first and answered 50 ms later.
        server.setFault(markPath, {{"handle_first", true}, {"delay_ms", 50}, {"count", -1}});
        // Counts mark requests the server has seen so far, across all helper runs.
        const auto received = [&] {
            int count = 0;
            for (const QJsonValue &request : server.requests())
                count += request[u"path"].toString() == markPath;
            return count;
        };

        // A fixed seed makes the sequence of kill points repeat from run to run.
        QRandomGenerator random(20250304); // the same kills on every run
        int kills = 0;
        for (bool finished = false; !finished;) {
            QProcess child;
            startSyncHelper(child, dir, server);
            QVERIFY(child.waitForStarted());
            // Killed while the server holds the answer to one of its next few requests.
            const int killAt = received() + random.bounded(1, 9);
            QDeadlineTimer deadline(60000);
            // Polls in 5 ms steps until enough requests arrive, the child exits or 60 s pass.
            while (received() < killAt && child.state() != QProcess::NotRunning && !deadline.hasExpired())
                child.waitForFinished(5);
            QVERIFY(!deadline.hasExpired());
            // A child that already exited on its own is not killed.
            if (child.state() != QProcess::NotRunning) {
                child.kill();
                ++kills;
                QVERIFY(child.waitForFinished());
            }
            // A killed child has CrashExit and the loop goes on; only a normal exit ends it.
            finished = child.exitStatus() == QProcess::NormalExit;
            QVERIFY2(!finished || child.exitCode() == 0, child.readAllStandardError().constData());
            // Caps kills at ten per record so a helper that never finishes cannot loop forever.
            QVERIFY(kills < 10 * records);
        }

        qInfo("%d records, %d kills", records, kills);
        // Fewer than 3 kills would mean the window between handling and answering was barely
        // exercised.
        QVERIFY2(kills >= 3, qPrintable(QString::number(kills)));
        const QStringList stamps = serverTimestamps(server);
        QCOMPARE(stamps.size(), records);
        // As many distinct timestamps as records, with the same total, means each record is on the
        // server exactly once.
        QCOMPARE(QSet<QString>(stamps.cbegin(), stamps.cend()).size(), records);
        AttendanceDatabase database(dir.filePath(QStringLiteral("data")));
        // Every row is also marked synced locally.
        QVERIFY(await(database.getUnsyncedRecords()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAttendanceDurability)
#include "tst_attendancedurability.moc"
