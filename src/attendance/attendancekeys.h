#pragma once

#include "account/accountkeys.h" // employeeId: a sync tells only the signed-in employee of their records

#include <QDate>
#include <QString>

// The settings store keys written by recording and by the per-day tap memory.
namespace SettingsKeys {

inline const QString lastRecordedEmployeeId = QStringLiteral("employeeId");
inline const QString isTimeInMarked = QStringLiteral("isTimeInMarked");
inline const QString timeInTimestamp = QStringLiteral("timeInTimestamp");
inline const QString hasCheckedOutToday = QStringLiteral("hasCheckedOutToday");
// When the server last took what was sent (ISO 8601 with offset), for the About dialog.
inline const QString lastSuccessfulSync = QStringLiteral("vorlane_last_successful_sync");

// "att_state_last_type_{employeeId}_{yyyyMMdd}"
QString attStateLastType(const QString &employee, QDate day);
// "att_state_last_ts_{employeeId}_{yyyyMMdd}"
QString attStateLastTs(const QString &employee, QDate day);
// A day as composed keys write it: "yyyyMMdd".
QString dayKeyText(QDate day);

} // namespace SettingsKeys
