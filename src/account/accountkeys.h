#pragma once

#include <QString>

// The settings store keys of the signed-in employee's identity, written by sign-in. Only
// AccountStore reads and writes the employee ID.
namespace SettingsKeys {

inline const QString employeeId = QStringLiteral("employee_id");
inline const QString username = QStringLiteral("username");
inline const QString email = QStringLiteral("email");
inline const QString firstName = QStringLiteral("first_name");
inline const QString lastName = QStringLiteral("last_name");
inline const QString name = QStringLiteral("name");

} // namespace SettingsKeys
