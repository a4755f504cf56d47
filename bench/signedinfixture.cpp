// Prepares a settings file and data folder as an employee who signed in and checked in an hour
// ago has them, for the start-up benches:
//   signedinfixture SETTINGS_FILE DATA_DIR active|locked
// "active" starts to the calendar page, "locked" to the lock screen. The check-in is stored as
// not yet synced: the first run of the app sends it, as it would after a tap offline.
#include "attendance/attendancedatabase.h"
#include "attendance/attendancekeys.h"
#include "attendance/attendancerecord.h"
#include "core/datetimeformat.h"
#include "core/settingsstore.h"
#include "signin/signinkeys.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[3] != u"active" && args[3] != u"locked")) {
        std::fprintf(stderr, "usage: signedinfixture SETTINGS_FILE DATA_DIR active|locked\n");
        return 2;
    }
    const QString employee = QStringLiteral("1001"); // the reference server's demo employee
    const bool active = args[3] == u"active";
    const QDateTime now = QDateTime::currentDateTime();
    // An hour ago, or at midnight when the day is younger: a check-in of today.
    const QDateTime checkIn = std::max(now.addSecs(-3600), now.date().startOfDay());

    SettingsStore settings(args[1]);
    const bool written = settings.writeAll({
        {SettingsKeys::employeeId, employee},
        {SettingsKeys::username, QStringLiteral("alice")},
        {SettingsKeys::email, QStringLiteral("alice@example.com")},
        {SettingsKeys::firstName, QStringLiteral("Alice")},
        {SettingsKeys::lastName, QStringLiteral("Archer")},
        {SettingsKeys::name, QStringLiteral("Alice Archer")},
        {SettingsKeys::sessionToken, QStringLiteral("bench-session")},
        {SettingsKeys::sessionExpiry, DateTimeFormat::toTimestampText(now.addDays(1))},
        {SettingsKeys::sessionActive, active},
        {SettingsKeys::isLoggedOut, !active},
        {SettingsKeys::lastRecordedEmployeeId, employee},
        {SettingsKeys::isTimeInMarked, true},
        {SettingsKeys::timeInTimestamp, DateTimeFormat::toTimestampText(checkIn)},
        {SettingsKeys::hasCheckedOutToday, false},
        {SettingsKeys::attStateLastType(employee, checkIn.date()), QStringLiteral("time_in")},
        {SettingsKeys::attStateLastTs(employee, checkIn.date()), DateTimeFormat::toTimestampText(checkIn)},
    });

    QDir().mkpath(args[2]);
    AttendanceDatabase database(args[2]);
    const DbResult<qint64> inserted = QCoro::waitFor(
        database.insertRecord({std::nullopt, employee, QStringLiteral("time_in"), checkIn, false}));
    if (!written || !inserted.ok()) {
        std::fprintf(stderr, "could not prepare %s and %s\n", qPrintable(args[1]), qPrintable(args[2]));
        return 1;
    }
    return 0;
}
