// Attendance benchmarks (docs/BENCHMARKS.md, "Attendance"). Run with bench/run-attendance.sh.
//
// 1. Tap to durable: the local part of recordAttendance (settings writes + insert, offline so
//    no request follows) and insertRecord alone, beside a bare SQLite insert-and-commit of the
//    same row with the same journal settings, alternating in the same run. Median and p99.
// 2. Sync throughput: N waiting records sent by syncPendingRecords to the reference server on
//    loopback, beside the same HTTP client posting the same form N times in a plain loop, and
//    the same sync over HTTPS (a self-signed certificate made and trusted for the run).
//
//   attendancebench DEVSERVER_PATH [TAPS] [RECORDS]
#include "account/accountstore.h"
#include "attendance/attendanceapi.h"
#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "fakeconnectivityservice.h"
#include "testcertificate.h"
#include "testnetwork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

FILE *results = stderr;

// Prints through printf and flushes after every call, so each line is out at once, even when a
// later qFatal ends the run.
void report(const char *format, auto... args)
{
    std::fprintf(results, format, args...);
    std::fflush(results);
}

struct Stats
{
    double medianUs = 0;
    double p99Us = 0;
};

// Takes the samples by value and sorts that copy, then picks by nearest rank: the index is q*(n-1)
// rounded and clamped to the last one, and nanoseconds become microseconds. With 1000 samples the
// median is element 500 (499.5 + 0.5) and p99 is element 989 (989.01 + 0.5, truncated).
Stats stats(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    const auto at = [&](double q) {
        return ns[std::min(ns.size() - 1, static_cast<size_t>(q * (ns.size() - 1) + 0.5))] / 1000.0;
    };
    return {at(0.5), at(0.99)};
}

// A bare connection with the same journal settings as AttendanceDatabase.
QSqlDatabase openBare(const QString &path)
{
    // A connection of its own named "bare", so it stays apart from the database's own connection;
    // the end of tapBench removes it under the same name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("bare open failed");
    QSqlQuery q(db);
    // No transaction is opened, so each insert commits by itself: insert-and-commit under WAL with
    // a full sync, as the real database is set up.
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(AttendanceDatabase::createStatement);
    return db;
}

qint64 bareInsert(QSqlDatabase &db, const QString &timestamp)
{
    // The timer covers prepare, binds and exec, so preparing the statement is paid on every
    // insert.
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO attendance (id, employee_id, type, timestamp, is_synced) VALUES (?, ?, ?, ?, ?)"));
    // A typed null id, matching the std::nullopt id that the insertRecord rows carry.
    q.addBindValue(QVariant(QMetaType::fromType<qint64>()));
    q.addBindValue(QStringLiteral("E001"));
    q.addBindValue(QStringLiteral("time_in"));
    q.addBindValue(timestamp);
    q.addBindValue(0);
    if (!q.exec())
        qFatal("bare insert failed: %s", qPrintable(q.lastError().text()));
    return t.nsecsElapsed();
}

QCoro::Task<void> tapBench(int taps, const QString &dir)
{
    // No request is meant to reach this address; with connectivity None, recordAttendance only
    // stores.
    const QString unreachable = QStringLiteral("http://127.0.0.1:9");
    const Timings timings;
    SettingsStore settings(dir + QStringLiteral("/settings.ini"));
    HttpClient http(testNetwork(), timings);
    // Offline, recordAttendance keeps the record locally and reports PartialSuccess, which the
    // loop checks.
    FakeConnectivityService offline(ConnectionKind::None);
    BackgroundWork background;
    AttendanceDatabase database(dir + QStringLiteral("/real"));
    const AttendanceApi api(http, unreachable);
    Reachability reachability(offline, api);
    const AccountStore accounts(settings, unreachable);
    NetworkAwareAttendanceManager manager(settings, accounts, http, api, reachability, database, background,
                                          timings);
    // The bare file sits in the same folder, so both write to the same disk.
    QSqlDatabase bare = openBare(dir + QStringLiteral("/bare.db"));
    (void)co_await database.database(); // opened before timing

    std::vector<qint64> bareNs, insertNs, tapNs, durableNs;
    QElapsedTimer t;
    qint64 durableAt = -1;
    // The row is committed when recordAttendance prints its "Saved ... locally" line.
    const Diagnostics::ScopedListener listener([&](const QString &line) {
        // t is the timer restarted just before each recordAttendance, so durableAt holds the
        // nanoseconds from the tap to the commit line; if the line never comes, -1 is kept as that
        // sample.
        if (line.startsWith(QLatin1String("Saved attendance record locally")))
            durableAt = t.nsecsElapsed();
    });
    // Twenty extra rounds, dropped below as warm-up.
    for (int i = 0; i < taps + 20; ++i) {
        // The three are measured in a rotating order, so none always follows the others' fsyncs.
        qint64 b = 0, ins = 0, tap = 0;
        for (int k = 0; k < 3; ++k) {
            // The order rotates with i: round 0 runs bare, insert, tap; round 1 runs insert, tap,
            // bare; round 2 runs tap, bare, insert.
            switch ((i + k) % 3) {
            case 0:
                b = bareInsert(bare, DateTimeFormat::toTimestampText(Clock::currentDateTime()));
                break;
            case 1: {
                t.start();
                const auto inserted = co_await database.insertRecord({std::nullopt, QStringLiteral("E001"),
                                                                      QStringLiteral("time_in"),
                                                                      Clock::currentDateTime(), false});
                ins = t.nsecsElapsed();
                if (!inserted.ok())
                    qFatal("insertRecord failed");
                break;
            }
            case 2: {
                durableAt = -1;
                t.start();
                const AttendanceResult result = co_await manager.recordAttendance(
                    QStringLiteral("E001"), i % 2 ? QStringLiteral("time_out") : QStringLiteral("time_in"));
                tap = t.nsecsElapsed();
                if (result.status != ResultStatus::PartialSuccess)
                    qFatal("recordAttendance did not store offline");
                break;
            }
            }
        }
        // All four samples of a round are kept together, so the series stay the same length and
        // line up.
        if (i >= 20) { // warm-up dropped
            bareNs.push_back(b);
            insertNs.push_back(ins);
            tapNs.push_back(tap);
            durableNs.push_back(durableAt);
        }
    }
    // Every ratio printed below compares medians only.
    const Stats s1 = stats(bareNs), s2 = stats(insertNs), s3 = stats(tapNs), s4 = stats(durableNs);
    report("tap to durable, %d taps (median / p99):\n", taps);
    report("  bare SQLite insert+commit (WAL, synchronous=FULL): %8.1f us / %8.1f us\n", s1.medianUs,
           s1.p99Us);
    report("  AttendanceDatabase::insertRecord:                 %8.1f us / %8.1f us  (%.2fx bare)\n",
           s2.medianUs, s2.p99Us, s2.medianUs / s1.medianUs);
    report("  recordAttendance, tap to durable row:             %8.1f us / %8.1f us  (%.2fx bare)\n",
           s4.medianUs, s4.p99Us, s4.medianUs / s1.medianUs);
    report("  recordAttendance, whole local part (+ 4 settings): %8.1f us / %8.1f us  (%.2fx bare)\n",
           s3.medianUs, s3.p99Us, s3.medianUs / s1.medianUs);
    bare.close();
    // The handle is emptied before removeDatabase, since Qt wants no QSqlDatabase still using the
    // connection when it is removed.
    bare = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
}

// Sends `records` waiting records with syncPendingRecords to baseUrl: records per second.
QCoro::Task<double> syncRate(int records, QString dir, QString baseUrl)
{
    const Timings timings;
    SettingsStore settings(dir + QStringLiteral("/settings.ini"));
    HttpClient http(testNetwork(), timings);
    // Ethernet connectivity, so the sync has a network to send over.
    FakeConnectivityService connectivity(ConnectionKind::Ethernet);
    BackgroundWork background;
    AttendanceDatabase database(dir);
    const AttendanceApi api(http, baseUrl);
    Reachability reachability(connectivity, api);
    // Not started: no watch, no timer, only the explicit run below.
    const AccountStore accounts(settings, baseUrl);
    NetworkAwareAttendanceManager manager(settings, accounts, http, api, reachability, database, background,
                                          timings);
    // The rows are one millisecond apart from the same start, so every one is a different record.
    for (int i = 0; i < records; ++i)
        (void)co_await database.insertRecord({std::nullopt, QStringLiteral("E001"), QStringLiteral("time_in"),
                                              QDateTime(QDate(2025, 3, 4), QTime(9, 0)).addMSecs(i), false});
    // Only the sync is timed, not the inserts before it.
    QElapsedTimer t;
    t.start();
    const AttendanceResult result = co_await manager.syncPendingRecords();
    // Records over seconds: for example, 1000 records in 0.5 s give 2000 records/s.
    const double rate = records / (t.nsecsElapsed() / 1e9);
    // The rate counts only when every row was sent; a short count ends the run.
    if (result.syncedCount.value_or(0) != records)
        qFatal("sync to %s sent %d of %d", qPrintable(baseUrl), result.syncedCount.value_or(0), records);
    co_return rate;
}

QCoro::Task<void> syncBench(int records, QString dir, QString baseUrl, QString tlsBaseUrl)
{
    const Timings timings;
    HttpClient http(testNetwork(), timings);
    // Seeds the employee E001, whom every mark names, on the reference server; the reply is not
    // checked.
    const QJsonObject seed{
        {"employees",
         QJsonArray{QJsonObject{{"employee_id", "E001"}, {"username", "e001"}, {"password", "pw"}}}}};
    (void)co_await http.postJson(QUrl(baseUrl + QStringLiteral("/__control/seed")), seed,
                                 std::chrono::seconds(10));

    const QUrl markUrl = HttpClient::buildUrl(baseUrl, QStringLiteral("/api/mark_attendance.php"));
    QElapsedTimer t;
    double bareRate = 0, syncHttpRate = 0, syncHttpsRate = 0;
    // Each round overwrites the three rates, so round 0 serves as warm-up and round 1 is printed;
    // the round number keeps each sync in a folder of its own.
    for (int round = 0; round < 2; ++round) { // alternating; the second round is reported
        // Bare loop: the same client, the same form, back to back on one connection.
        t.start();
        for (int i = 0; i < records; ++i) {
            const HttpFields fields{{QStringLiteral("employee_id"), QStringLiteral("E001")},
                                    {QStringLiteral("type"), QStringLiteral("time_in")},
                                    {QStringLiteral("timestamp"), QStringLiteral("2025-03-04T09:00:00.000")}};
            const HttpResponse r = co_await http.postForm(markUrl, fields, std::chrono::seconds(8));
            // Any status other than 200 ends the run, so every timed request was accepted.
            if (r.statusCode != 200)
                qFatal("bare request failed: %d %s", r.statusCode, qPrintable(r.errorText));
        }
        bareRate = records / (t.nsecsElapsed() / 1e9);
        // Each sync with a client of its own, as a fresh start of the app would have.
        syncHttpRate = co_await syncRate(records, dir + QStringLiteral("/sync-http-%1").arg(round), baseUrl);
        // The HTTPS URL works only while the trusted scope made in run is alive.
        syncHttpsRate =
            co_await syncRate(records, dir + QStringLiteral("/sync-https-%1").arg(round), tlsBaseUrl);
    }
    report("sync throughput, %d records to the reference server on loopback:\n", records);
    report("  bare request loop (same HttpClient, HTTP):  %8.0f requests/s\n", bareRate);
    // A ratio of rates is a ratio of times per record: a bare rate of 4000/s and a sync rate of
    // 2000/s print 2.00x.
    report(
        "  syncPendingRecords over HTTP:               %8.0f records/s  (%.2fx the bare time per record)\n",
        syncHttpRate, bareRate / syncHttpRate);
    report(
        "  syncPendingRecords over HTTPS:              %8.0f records/s  (%.2fx the HTTP time per record)\n",
        syncHttpsRate, syncHttpRate / syncHttpsRate);
}

QCoro::Task<int> run(QStringList args)
{
    // args[1] is the server program and args[2] and args[3] the counts, 1000 each when absent;
    // text that is not a number gives 0.
    const int taps = args.value(2, QStringLiteral("1000")).toInt();
    const int records = args.value(3, QStringLiteral("1000")).toInt();
    // The folder lies under the current directory and is removed when dir goes out of scope at the
    // end of run.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/attbench-XXXXXX"));
    report("machine: %s, %d cores, %s; data in %s\n", qPrintable(QSysInfo::prettyProductName()),
           static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)), qPrintable(QSysInfo::kernelVersion()),
           qPrintable(dir.path()));

    // The tap benchmark runs before the server starts, so no server is involved in it.
    co_await tapBench(taps, dir.path());

    QProcess server;
    server.setProgram(args[1]);
    // HTTPS with a certificate made for this run, trusted by this process only.
    const TestCertificate certificate;
    if (!certificate.isValid())
        qFatal("%s", qPrintable(certificate.error()));
    // The trust holds until run returns, which covers all of syncBench.
    const TestCertificate::TrustedScope trusted(certificate);
    // Port 0 leaves the port choice to the server, so the base URLs are read from the first two
    // lines it prints.
    server.setArguments(QStringList{"--host", "127.0.0.1", "--port", "0", "--test-control", "--db",
                                    dir.path() + QStringLiteral("/server.sqlite")} +
                        certificate.serverArguments());
    server.start();
    server.waitForStarted();
    // Waits up to 10 s at a time for a whole line; on a timeout the loop ends as well, and the
    // check below catches the line that is empty or wrong.
    while (!server.canReadLine() && server.waitForReadyRead(10000)) {
    }
    const QString line = QString::fromUtf8(server.readLine()).trimmed();
    // The URL is the text from the third space-separated word on.
    const QString baseUrl = line.section(QLatin1Char(' '), 2);
    if (!baseUrl.startsWith(QLatin1String("http://")))
        qFatal("reference server did not start: %s", qPrintable(line));
    while (!server.canReadLine() && server.waitForReadyRead(10000)) {
    }
    const QString tlsLine = QString::fromUtf8(server.readLine()).trimmed();
    const QString tlsBaseUrl = tlsLine.section(QLatin1Char(' '), 2);
    if (!tlsBaseUrl.startsWith(QLatin1String("https://")))
        qFatal("reference server did not serve HTTPS: %s", qPrintable(tlsLine));
    co_await syncBench(records, dir.path(), baseUrl, tlsBaseUrl);
    // Waiting after the kill lets the process end before QProcess is destroyed.
    server.kill();
    server.waitForFinished();
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Without the server path there is nothing to run; the usage line goes to stderr with exit
    // code 2.
    if (argc < 2) {
        std::fputs("usage: attendancebench DEVSERVER_PATH [TAPS] [RECORDS]\n", stderr);
        return 2;
    }
    // The code's diagnostic lines go where a desktop app's console output goes: nowhere.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    // Stays 1 unless run finishes and hands back its own result.
    int code = 1;
    // The zero-delay timer starts run only once app.exec is running, since its awaits need the
    // event loop.
    QTimer::singleShot(0, &app, [&] {
        // When the task completes, its result becomes the exit code and the event loop is stopped,
        // so main returns it.
        QCoro::connect(run(app.arguments()), &app, [&](int result) {
            code = result;
            app.quit();
        });
    });
    app.exec();
    return code;
}
