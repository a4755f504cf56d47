// The real NetworkAwareAttendanceManager in a process of its own, for tst_attendancedurability
// to kill (SIGKILL) at a chosen moment.
//   attendancetaphelper DATA_DIR SETTINGS_FILE EMPLOYEE_ID TYPE
//     records one tap (offline, so it is only stored), prints "recorded {id} {timestamp}
//     {status}" and waits to be killed;
//   attendancetaphelper --sync DATA_DIR SETTINGS_FILE SERVER_BASE_URL
//     syncs what waits (its diagnostics on standard output), prints "synced {count}/{total}"
//     and exits.
#include "account/accountstore.h"
#include "attendance/attendanceapi.h"
#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "core/backgroundwork.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "fakeconnectivityservice.h"
#include "testnetwork.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
void printLine(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

QCoro::Task<void> recordOne(NetworkAwareAttendanceManager &manager, QString employee, QString type)
{
    const AttendanceResult result = co_await manager.recordAttendance(employee, type);
    const AttendanceRecord record = result.record.value_or(AttendanceRecord{});
    printLine("recorded " + QByteArray::number(record.id.value_or(-1)) + ' ' +
              record.timestampText().toUtf8() + ' ' + resultStatusText(result.status).toUtf8());
}

QCoro::Task<void> syncAll(NetworkAwareAttendanceManager &manager)
{
    const AttendanceResult result = co_await manager.syncPendingRecords();
    printLine("synced " + QByteArray::number(result.syncedCount.value_or(0)) + '/' +
              QByteArray::number(result.totalCount.value_or(0)));
    QCoreApplication::exit(0);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool sync = args.value(1) == QLatin1String("--sync");
    if (sync)
        args.removeAt(1);
    if (args.size() != (sync ? 4 : 5)) {
        std::fputs("usage: attendancetaphelper DATA_DIR SETTINGS_FILE EMPLOYEE_ID TYPE\n"
                   "       attendancetaphelper --sync DATA_DIR SETTINGS_FILE SERVER_BASE_URL\n",
                   stderr);
        return 2;
    }
    const QString serverBaseUrl = sync ? args[3] : QStringLiteral("http://127.0.0.1:9");
    const Timings timings;
    SettingsStore settings(args[2]);
    HttpClient http(testNetwork(), timings);
    FakeConnectivityService connectivity(sync ? ConnectionKind::Ethernet : ConnectionKind::None);
    BackgroundWork background;
    AttendanceDatabase database(args[1]);
    const AttendanceApi api(http, serverBaseUrl);
    Reachability reachability(connectivity, api);
    const AccountStore accounts(settings, serverBaseUrl);
    NetworkAwareAttendanceManager manager(settings, accounts, http, api, reachability, database, background,
                                          timings);
    if (sync)
        background.start(QStringLiteral("Error syncing"), syncAll(manager));
    else
        background.start(QStringLiteral("Error recording"), recordOne(manager, args[3], args[4]));
    return app.exec(); // the tap: until killed
}
