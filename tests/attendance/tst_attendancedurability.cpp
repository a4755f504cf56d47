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

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// A tap is durable when recordAttendance has stored it: a process killed (SIGKILL) right after
// keeps the row, and the next run sends it with its original timestamp.
class TestAttendanceDurability : public QObject
{
    Q_OBJECT

private slots:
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
            static const QRegularExpression line(QStringLiteral("^recorded (\\d+) (\\S+) partial_success$"));
            QRegularExpressionMatch match;
            child.setReadChannel(QProcess::StandardError);
            QDeadlineTimer deadline(20000);
            while (!match.hasMatch() && !deadline.hasExpired()) {
                child.waitForReadyRead(100);
                while (child.canReadLine()) {
                    const QString text = QString::fromUtf8(child.readLine()).trimmed();
                    if (line.match(text).hasMatch())
                        match = line.match(text);
                }
            }
            QVERIFY2(match.hasMatch(), qPrintable(QString::fromUtf8(child.readAllStandardOutput())));
            child.kill(); // SIGKILL: no destructor, no close, no checkpoint
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            recorded.append(match.captured(2));
        }

        // A later run of the program.
        AttendanceDatabase database(dataDir);
        const QList<AttendanceRecord> waiting = await(database.getUnsyncedRecords());
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(waiting[0].timestampText(), recorded[0]);
        QCOMPARE(waiting[0].type, QStringLiteral("time_in"));
        QCOMPARE(waiting[1].timestampText(), recorded[1]);

        DevServer server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(server.seedEmployees(
            {QJsonObject{{"employee_id", "E001"}, {"username", "e001"}, {"password", "pw"}}}));
        const Timings timings;
        SettingsStore settings(dir.filePath(QStringLiteral("settings2.ini")));
        HttpClient http(timings);
        FakeConnectivityService connectivity(ConnectionKind::Ethernet);
        BackgroundWork background;
        Reachability reachability(connectivity, http, server.baseUrl());
        NetworkAwareAttendanceManager manager(settings, http, server.baseUrl(), reachability, database,
                                              background, timings);
        const AttendanceResult result = await(manager.syncPendingRecords());
        QCOMPARE(result.message, QStringLiteral("Synced 2/2 records with original timestamps"));
        QStringList sent;
        for (const QJsonValue &request : server.requests()) {
            const QString body = request.toObject().value("body").toString();
            if (request.toObject().value("path").toString() == QLatin1String("/api/mark_attendance.php"))
                sent.append(
                    QUrl::fromPercentEncoding(body.section(QStringLiteral("timestamp="), 1).toUtf8()));
        }
        QCOMPARE(sent, recorded);
        QTRY_VERIFY(manager.isIdle());
    }
};

QTEST_GUILESS_MAIN(TestAttendanceDurability)
#include "tst_attendancedurability.moc"
