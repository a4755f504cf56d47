// Records one tap through the real NetworkAwareAttendanceManager (offline, so it is only stored),
// prints "recorded {id} {timestamp}" and waits to be killed. Used by tst_attendancedurability.
//   attendancetaphelper DATA_DIR SETTINGS_FILE EMPLOYEE_ID TYPE
#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "core/backgroundwork.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "fakeconnectivityservice.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {
QCoro::Task<void> recordOne(NetworkAwareAttendanceManager &manager, QString employee, QString type)
{
    const AttendanceResult result = co_await manager.recordAttendance(employee, type);
    const AttendanceRecord record = result.record.value_or(AttendanceRecord{});
    const QByteArray line = "recorded " + QByteArray::number(record.id.value_or(-1)) + ' ' +
                            record.timestampText().toUtf8() + ' ' + resultStatusText(result.status).toUtf8() +
                            '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: attendancetaphelper DATA_DIR SETTINGS_FILE EMPLOYEE_ID TYPE\n", stderr);
        return 2;
    }
    const QString unreachable = QStringLiteral("http://127.0.0.1:9");
    const Timings timings;
    SettingsStore settings(args[2]);
    HttpClient http(timings);
    FakeConnectivityService connectivity(ConnectionKind::None);
    BackgroundWork background;
    AttendanceDatabase database(args[1]);
    Reachability reachability(connectivity, http, unreachable);
    NetworkAwareAttendanceManager manager(settings, http, unreachable, reachability, database, background,
                                          timings);
    background.start(QStringLiteral("Error recording"), recordOne(manager, args[3], args[4]));
    return app.exec(); // until killed
}
