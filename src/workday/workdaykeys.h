#pragma once

#include <QString>

// The settings store keys of the working day away from the window: the employee's choices for
// the tray and the reminders, the kept shift plan and the reminders already shown.
namespace SettingsKeys {

inline const QString remindersEnabled = QStringLiteral("reminders_enabled");
inline const QString reminderMinutesAfterShiftStart = QStringLiteral("reminder_minutes_after_shift_start");
inline const QString reminderWorkdayMinutes = QStringLiteral("reminder_workday_minutes");
inline const QString keepRunningInTray = QStringLiteral("keep_running_in_tray");
// The window in its high-contrast colours.
inline const QString highContrast = QStringLiteral("high_contrast");
// Closing to the tray has been explained once.
inline const QString trayCloseNoticeShown = QStringLiteral("tray_close_notice_shown");

// "shift_plan_{employeeId}": JSON, see ShiftPlan.
inline QString shiftPlan(const QString &employee)
{
    return u"shift_plan_" + employee;
}
// "reminder_not_checked_in_{employeeId}" and "reminder_still_checked_in_{employeeId}": the day
// ("yyyyMMdd") each was last shown for.
inline QString notCheckedInReminderShown(const QString &employee)
{
    return u"reminder_not_checked_in_" + employee;
}
inline QString stillCheckedInReminderShown(const QString &employee)
{
    return u"reminder_still_checked_in_" + employee;
}

} // namespace SettingsKeys
