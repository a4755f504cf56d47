#include "devserver.h"
#include "testhttp.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int exitTimeoutMs = 10000;

struct RunResult
{
    bool finished = false;
    int exitCode = -1;
    QString errorOutput;
};

// Runs the server with arguments that must make it stop on its own.
RunResult runToExit(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VORLANE_DEVSERVER_PATH), arguments);
    RunResult result;
    result.finished = process.waitForFinished(exitTimeoutMs);
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitCode();
    result.errorOutput = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class ServerCommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void busyPortIsAnError();
    void unusableDatabaseIsAnError_data();
    void unusableDatabaseIsAnError();
    void testControlNeedsLoopback();
    void dataSurvivesRestart();
    void demoSeedFillsTheMonth();
};

void ServerCommandLineTest::busyPortIsAnError()
{
    DevServer first;
    QVERIFY(first.start());
    const QString port = first.baseUrl().section(':', -1);

    const RunResult second = runToExit({"--host", "127.0.0.1", "--port", port});
    QVERIFY(second.finished);
    QVERIFY(second.exitCode != 0);
    QVERIFY2(second.errorOutput.contains("cannot listen on 127.0.0.1:" + port),
             qPrintable(second.errorOutput));
}

void ServerCommandLineTest::unusableDatabaseIsAnError_data()
{
    QTest::addColumn<QString>("fileName");   // relative to a temporary folder
    QTest::addColumn<QByteArray>("content"); // written first unless null

    QTest::newRow("folder that does not exist") << "missing/db.sqlite" << QByteArray();
    QTest::newRow("not a database") << "garbage.sqlite" << QByteArray(4096, 'x');
    QTest::newRow("a folder") << "." << QByteArray();
}

void ServerCommandLineTest::unusableDatabaseIsAnError()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const RunResult result = runToExit({"--port", "0", "--db", path});
    QVERIFY(result.finished);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.errorOutput.contains("cannot use database"), qPrintable(result.errorOutput));
}

void ServerCommandLineTest::testControlNeedsLoopback()
{
    // Refused before anything is bound, so no other address is ever opened.
    const RunResult result = runToExit({"--host", "0.0.0.0", "--port", "0", "--test-control"});
    QVERIFY(result.finished);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.errorOutput.contains("loopback"), qPrintable(result.errorOutput));
}

void ServerCommandLineTest::dataSurvivesRestart()
{
    DevServer server;
    QVERIFY(server.start());
    QVERIFY(server.seedEmployees(
        {QJsonObject{{"employee_id", "3001"}, {"username", "erin"}, {"password", "pw"}}}));
    QCOMPARE(httpPost(server.baseUrl() + "/api/mark_attendance.php",
                      "employee_id=3001&type=time_out&timestamp=2024-05-02T17:30:00.000",
                      "application/x-www-form-urlencoded")
                 .status,
             200);

    server.stop();
    QVERIFY(server.start());
    const QJsonArray data =
        httpGet(server.baseUrl() + "/api/get_logs.php?employee_id=3001").json().value("data").toArray();
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.first().toObject().value("timestamp").toString(), QString("2024-05-02T17:30:00.000"));
    QCOMPARE(httpPostJson(server.baseUrl() + "/api/login.php", {{"login", "erin"}, {"password", "pw"}})
                 .json()
                 .value("status")
                 .toString(),
             QString("success"));
}

void ServerCommandLineTest::demoSeedFillsTheMonth()
{
    DevServer server;
    QVERIFY(server.start({"--seed-demo"})); // the listening line still comes first
    const QString base = server.baseUrl();

    for (const auto &[login, password] : {std::pair{"alice", "alice123"}, std::pair{"1002", "bob123"}})
        QCOMPARE(httpPostJson(base + "/api/login.php", {{"login", login}, {"password", password}})
                     .json()
                     .value("status")
                     .toString(),
                 QString("success"));

    const auto data = [&](const QString &path) {
        return httpGet(base + path).json().value("data").toArray();
    };
    QVERIFY(!data("/api/get_logs.php?employee_id=1001").isEmpty());
    QVERIFY(!data("/api/get_schedules.php?user=1001").isEmpty());
    QVERIFY(!data("/api/get_off_days.php?user=1001").isEmpty());
    QVERIFY(!data("/api/get_alternate_off.php?user=1001").isEmpty());
    const QJsonArray leave = data("/api/get_annual_leave.php?user=1001");
    QVERIFY(std::any_of(leave.begin(), leave.end(), [](const QJsonValue &value) {
        return value.toObject().value("final_status").toString() == "Approved";
    }));
    const QJsonObject balance = data("/api/annual_leave.php?user=1001").first().toObject();
    QCOMPARE(balance.value("total_annual_leave").toInt(), 18);
    QCOMPARE(balance.value("remaining_annual_leave").toInt(), 17);

    // Last month is all in the past, so it has check-ins to count.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    const QString range =
        QDate(lastMonth.year(), lastMonth.month(), 1).toString(Qt::ISODate) + "%20-%20" +
        QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth()).toString(Qt::ISODate);
    const QJsonObject summary = httpGet(base + "/api/status.php?employee=1001&range=" + range)
                                    .json()
                                    .value("data")
                                    .toObject()
                                    .value("attendance_summary")
                                    .toObject();
    QVERIFY(summary.value("present_days").toInt() > 10);
    QCOMPARE(summary.value("holiday_days").toInt(), 1);
}

QTEST_GUILESS_MAIN(ServerCommandLineTest)
#include "tst_servercommandline.moc"
