#pragma once

#include <QDate>
#include <QString>

// Every key of the settings store. Composed keys are built here and nowhere else.
namespace SettingsKeys {

inline const QString employeeId = QStringLiteral("employee_id");
inline const QString username = QStringLiteral("username");
inline const QString email = QStringLiteral("email");
inline const QString firstName = QStringLiteral("first_name");
inline const QString lastName = QStringLiteral("last_name");
inline const QString name = QStringLiteral("name");
inline const QString passwordHash = QStringLiteral("password_hash");
inline const QString legacyPassword = QStringLiteral("password");
inline const QString sessionToken = QStringLiteral("session_token");
inline const QString sessionExpiry = QStringLiteral("session_expiry");
inline const QString sessionActive = QStringLiteral("session_active");
inline const QString isLoggedOut = QStringLiteral("isLoggedOut");
inline const QString sessionExpiryTimestamp = QStringLiteral("sessionExpiryTimestamp");
inline const QString offlineLogins = QStringLiteral("offline_logins");
inline const QString lastRecordedEmployeeId = QStringLiteral("employeeId");
inline const QString isTimeInMarked = QStringLiteral("isTimeInMarked");
inline const QString timeInTimestamp = QStringLiteral("timeInTimestamp");
inline const QString hasCheckedOutToday = QStringLiteral("hasCheckedOutToday");

// "att_state_last_type_{employeeId}_{yyyyMMdd}"
QString attStateLastType(const QString &employee, QDate day);
// "att_state_last_ts_{employeeId}_{yyyyMMdd}"
QString attStateLastTs(const QString &employee, QDate day);
// "today_entries_date_{employeeId}"
QString todayEntriesDate(const QString &employee);
// "today_entries_{employeeId}"
QString todayEntries(const QString &employee);
// "today_attendance_{employeeId}"
QString todayAttendance(const QString &employee);
// "attendance_{yyyyMMdd}", left by an earlier client
QString legacyAttendance(QDate day);

} // namespace SettingsKeys
