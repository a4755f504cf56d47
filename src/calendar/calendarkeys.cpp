/*
 * Builds the calendar page's settings keys by prefixing a fixed name to the employee id, or to
 * dayKeyText of the day for the legacy attendance key.
 */
#include "calendar/calendarkeys.h"

#include "attendance/attendancekeys.h"

namespace SettingsKeys {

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
    return u"attendance_" + dayKeyText(day);
}

QString forgottenCheckOutDismissed(const QString &employee)
{
    return u"forgotten_checkout_dismissed_" + employee;
}

} // namespace SettingsKeys
