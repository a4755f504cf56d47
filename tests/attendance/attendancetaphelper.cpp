// Records one tap through the real NetworkAwareAttendanceManager (offline, so it is only stored),
// prints "recorded {id} {timestamp}" and waits to be killed. Used by tst_attendancedurability.
//   attendancetaphelper DATA_DIR SETTINGS_FILE EMPLOYEE_ID TYPE
#include "attendancedatabase.h"
#include "attendancerecord.h"
#include "connectivityservice.h"
#include "httpclient.h"
#include "networkawareattendancemanager.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {
QCoro::Task<void> recordOne(NetworkAwareAttendanceManager &manager, QString employee, QString type)
{
    const AttendanceResult result = co_await manager.recordAttendance(employee, type);
    const AttendanceRecord record = result.value(QStringLiteral("record")).value<AttendanceRecord>();
    const QByteArray line = "recorded " + QByteArray::number(record.id.value_or(-1)) + ' ' +
                            record.timestampText().toUtf8() + ' ' +
                            result.value(QStringLiteral("status")).toString().toUtf8() + '\n';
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
    AttendanceDatabase::setDataDirectory(args[1]);
    SettingsStore settings(args[2]);
    HttpClient http;
    FakeConnectivityService connectivity(ConnectionKind::None);
    NetworkAwareAttendanceManager manager(settings, http, connectivity, QStringLiteral("http://127.0.0.1:9"),
                                          AttendanceDatabase::instance());
    recordOne(manager, args[3], args[4]);
    return app.exec(); // until killed
}
