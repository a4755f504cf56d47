#include "settingskeys.h"

#include "datetimeformat.h"

namespace SettingsKeys {
namespace {
QString dayKey(QDate day)
{
    return DateTimeFormat::format(day, u"yyyyMMdd");
}

QString attState(QStringView field, const QString &employee, QDate day)
{
    return u"att_state_" + field + employee + u'_' + dayKey(day);
}
} // namespace

QString attStateLastType(const QString &employee, QDate day)
{
    return attState(u"last_type_", employee, day);
}

QString attStateLastTs(const QString &employee, QDate day)
{
    return attState(u"last_ts_", employee, day);
}

QString todayEntriesDate(const QString &employee)
{
    return u"today_entries_date_" + employee;
}

QString todayEntries(const QString &employee)
{
    return u"today_entries_" + employee;
}

QString todayAttendance(const QString &employee)
{
    return u"today_attendance_" + employee;
}

QString legacyAttendance(QDate day)
{
    return u"attendance_" + dayKey(day);
}

} // namespace SettingsKeys
