#pragma once

#include <QDate>
#include <QString>

// The settings store keys of the calendar page's caches of today's entries.
namespace SettingsKeys {

// "today_entries_date_{employeeId}"
QString todayEntriesDate(const QString &employee);
// "today_entries_{employeeId}"
QString todayEntries(const QString &employee);
// "today_attendance_{employeeId}"
QString todayAttendance(const QString &employee);
// "attendance_{yyyyMMdd}", left by an earlier client
QString legacyAttendance(QDate day);

} // namespace SettingsKeys
