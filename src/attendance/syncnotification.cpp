/*
 * Turns a sync result into a message bar's text and severity; Info shares PartialSuccess's
 * severity, and Error or any value outside the switch gives Error.
 */
#include "attendance/syncnotification.h"

Severity SyncNotification::severityOf(ResultStatus status)
{
    switch (status) {
    case ResultStatus::Success:
        return Severity::Success;
    case ResultStatus::PartialSuccess:
    case ResultStatus::Info:
        return Severity::PartialSuccess;
    case ResultStatus::PartialError:
        return Severity::PartialError;
    case ResultStatus::Error:
        break;
    }
    return Severity::Error;
}

SyncNotification SyncNotification::forResult(const AttendanceResult &result)
{
    SyncNotification notification;
    notification.text = result.message.isEmpty() ? QStringLiteral("Unknown sync status") : result.message;
    notification.severity = severityOf(result.status);
    // The note is added only when at least one record was synced; a missing count reads as zero.
    if (result.syncedCount.value_or(0) > 0)
        notification.text += QStringLiteral(" (original check-in/out times preserved)");
    return notification;
}
