#pragma once

#include <QDate>
#include <QString>

// The settings store keys of the calendar page: the caches of today's entries, and the notice
// of a missed check-out that was dismissed.
namespace SettingsKeys {

// "today_entries_date_{employeeId}"
QString todayEntriesDate(const QString &employee);
// "today_entries_{employeeId}"
QString todayEntries(const QString &employee);
// "today_attendance_{employeeId}"
QString todayAttendance(const QString &employee);
// "attendance_{yyyyMMdd}", left by an earlier client
QString legacyAttendance(QDate day);
// "forgotten_checkout_dismissed_{employeeId}": the check-in (timestamp text) whose missed
// check-out notice the employee dismissed
QString forgottenCheckOutDismissed(const QString &employee);

} // namespace SettingsKeys
