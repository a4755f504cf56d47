#pragma once

#include "attendance/attendancekeys.h" // employeeId, which the attendance side reads too

#include <QString>

// The settings store keys of the employee's identity, the stored password, the session and
// the offline login queue.
namespace SettingsKeys {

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

} // namespace SettingsKeys
