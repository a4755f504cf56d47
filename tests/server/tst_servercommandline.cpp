/*
 * Starts the dev server program with different command-line options and checks what it does. A
 * busy port, an unusable database, a non-loopback host with --test-control or a bad --today value
 * must each make it exit non-zero and print a message on standard error. Database persistence and
 * the --seed-demo data are checked over HTTP. runToExit handles runs that should stop by
 * themselves, while DevServer runs a server that keeps listening and the testhttp helpers query
 * it.
 */
#include "devserver.h"
#include "testhttp.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Upper bound for a run that should end by itself; a server that starts listening instead makes
// waitForFinished give up after this and the run counts as unfinished.
constexpr int exitTimeoutMs = 10000;

// Outcome of one runToExit call; exitCode and errorOutput only judge the command line when
// finished is true, which is why every caller checks finished first.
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
    // A process still running after the timeout is killed so it does not outlive the test;
    // finished stays false and the caller's QVERIFY(finished) fails.
    result.finished = process.waitForFinished(exitTimeoutMs);
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitCode();
    // Standard error is read after the process has ended, so it holds everything the server
    // printed; callers search it for their expected message.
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
    void demoMonthHasEveryKindOfDay();
    void todayMustBeADate();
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

    // A null QByteArray means no file is written. So the first row points into a folder that was
    // never created, and the third row points at the temporary folder itself. Only the second row
    // writes a real file: 4096 bytes of 'x', which is not a database.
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
    // isNull, not isEmpty, tells rows that write a file from rows that do not.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Port 0 keeps the run from depending on any fixed free port, so the database path is the only
    // expected reason to fail.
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
    // One DevServer object is stopped and started again, and the second run is expected to see the
    // log entry and the login stored by the first.
    DevServer server;
    QVERIFY(server.start());
    QVERIFY(server.seedEmployees(
        {QJsonObject{{"employee_id", "3001"}, {"username", "erin"}, {"password", "pw"}}}));
    // A form-encoded check-out with a fixed timestamp, so the value read back after the restart
    // can be compared exactly.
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

    // One login uses the user name "alice" and the other the text "1002"; both must succeed with
    // the demo passwords.
    for (const auto &[login, password] : {std::pair{"alice", "alice123"}, std::pair{"1002", "bob123"}})
        QCOMPARE(httpPostJson(base + "/api/login.php", {{"login", login}, {"password", password}})
                     .json()
                     .value("status")
                     .toString(),
                 QString("success"));

    // Fetches a path and returns its "data" array; a missing or non-array member gives an empty
    // array, which the isEmpty checks then reject.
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
    QCOMPARE(balance.value("remaining_annual_leave").toInt(), 16); // a day of leave in each month

    // Last month is all in the past, so it has check-ins to count.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    // The range covers all of last month, with its spaces sent as %20. For a current date of
    // 2025-03-27 it is "2025-02-01%20-%202025-02-28", with daysInMonth supplying the 28.
    const QString range =
        QDate(lastMonth.year(), lastMonth.month(), 1).toString(Qt::ISODate) + "%20-%20" +
        QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth()).toString(Qt::ISODate);
    const QJsonObject summary = httpGet(base + "/api/status.php?employee=1001&range=" + range)
                                    .json()
                                    .value("data")
                                    .toObject()
                                    .value("attendance_summary")
                                    .toObject();
    // The seeded month must give more than ten present days and exactly one holiday in that range.
    QVERIFY(summary.value("present_days").toInt() > 10);
    QCOMPARE(summary.value("holiday_days").toInt(), 1);
}

void ServerCommandLineTest::demoMonthHasEveryKindOfDay()
{
    // March 2025 begins on a Saturday; alice's weekly off is Sunday.
    DevServer server;
    // --today pins the server's date, so the seeded month and every expected day below stay the
    // same whenever the test runs.
    QVERIFY(server.start({"--seed-demo", "--today", "2025-03-27"}));
    const auto data = [&](const QString &path) {
        return httpGet(server.baseUrl() + path).json().value("data").toArray();
    };
    const auto rangeOf = [](const QJsonValue &row) -> QString {
        return row["from_date"].toString() + " " + row["to_date"].toString();
    };
    QMap<QString, QStringList> types; // day -> its entries' types in order
    // Timestamps begin with the date, so left(10) of a timestamp such as "2025-05-02T17:30:00.000"
    // gives "2025-05-02" and groups entries by day.
    for (const QJsonValue &entry : data("/api/get_logs.php?employee_id=1001"))
        types[entry["timestamp"].toString().left(10)].append(entry["type"].toString());

    QStringList holidays;
    for (const QJsonValue &row : data("/api/get_schedules.php?user=1001"))
        holidays.append(row["description"].toString() + " " + rangeOf(row));
    QVERIFY2(holidays.contains("Founders Day Holiday 2025-03-12 2025-03-12"),
             qPrintable(holidays.join(", ")));
    QVERIFY(!types.contains("2025-03-12"));

    // The third Sunday worked, the Monday after it off.
    QStringList alternates;
    for (const QJsonValue &row : data("/api/get_alternate_off.php?user=1001"))
        alternates.append(row["alternate_Date"].toString() + " " + rangeOf(row));
    QVERIFY2(alternates.contains("2025-03-16 2025-03-17 2025-03-17"), qPrintable(alternates.join(", ")));
    QCOMPARE(types.value("2025-03-16"), (QStringList{"time_in", "time_out"}));
    QVERIFY(!types.contains("2025-03-17"));

    QStringList leave;
    for (const QJsonValue &row : data("/api/get_annual_leave.php?user=1001"))
        leave.append(row["final_status"].toString() + " " + rangeOf(row));
    QVERIFY2(leave.contains("Approved 2025-03-04 2025-03-04"), qPrintable(leave.join(", ")));
    QVERIFY(!types.contains("2025-03-04"));

    QVERIFY(!types.contains("2025-03-09"));                                    // weekly off
    QVERIFY(!types.contains("2025-03-11") && !types.contains("2025-03-22"));   // absent
    QCOMPARE(types.value("2025-03-07"), QStringList{"time_in"});               // no check-out
    QCOMPARE(types.value("2025-03-10"), (QStringList{"time_in", "time_out"})); // present
    QVERIFY(!types.contains("2025-03-27"));                                    // today: not yet

    // The summary counts up to the given today.
    const QJsonObject summary =
        httpGet(server.baseUrl() + "/api/status.php?employee=1001&range=2025-03-01%20-%202025-03-27")
            .json()
            .value("data")
            .toObject()
            .value("attendance_summary")
            .toObject();
    QCOMPARE(summary["absent_days"].toInt(), 2);
    QCOMPARE(summary["holiday_days"].toInt(), 1);
    // 26 past days: 3 Sundays off (the 16th worked), the holiday, alternate off, leave, 2 absent.
    QCOMPARE(summary["present_days"].toInt(), 26 - 3 - 1 - 1 - 1 - 2);
}

void ServerCommandLineTest::todayMustBeADate()
{
    // A day-first dotted date is refused, and the error must name the --today option.
    const RunResult result = runToExit({"--port", "0", "--today", "27.03.2025"});
    QVERIFY(result.finished);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.errorOutput.contains("--today"), qPrintable(result.errorOutput));
}

// QTEST_GUILESS_MAIN provides a main without a GUI application; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(ServerCommandLineTest)
#include "tst_servercommandline.moc"
