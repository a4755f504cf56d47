#pragma once

#include "account/accountkeys.h"
#include "attendance/attendancekeys.h"

#include <QString>

// The settings store keys of the stored password, the session and the offline login queue.
namespace SettingsKeys {

inline const QString passwordHash = QStringLiteral("password_hash");
inline const QString legacyPassword = QStringLiteral("password");
inline const QString sessionToken = QStringLiteral("session_token");
inline const QString sessionExpiry = QStringLiteral("session_expiry");
inline const QString sessionActive = QStringLiteral("session_active");
inline const QString isLoggedOut = QStringLiteral("isLoggedOut");
inline const QString sessionExpiryTimestamp = QStringLiteral("sessionExpiryTimestamp");
inline const QString offlineLogins = QStringLiteral("offline_logins");

} // namespace SettingsKeys
