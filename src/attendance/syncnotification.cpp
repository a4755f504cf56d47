#include "attendance/syncnotification.h"

#include "core/statuscolors.h"

quint32 SyncNotification::colourForStatus(ResultStatus status)
{
    switch (status) {
    case ResultStatus::Success:
        return StatusColors::success;
    case ResultStatus::PartialSuccess:
    case ResultStatus::Info:
        return StatusColors::partialSuccess;
    case ResultStatus::PartialError:
        return StatusColors::partialError;
    case ResultStatus::Error:
        break;
    }
    return StatusColors::error;
}

SyncNotification SyncNotification::forResult(const AttendanceResult &result)
{
    SyncNotification notification;
    notification.text = result.message.isEmpty() ? QStringLiteral("Unknown sync status") : result.message;
    notification.argb = colourForStatus(result.status);
    if (result.syncedCount.value_or(0) > 0)
        notification.text += QStringLiteral(" (original check-in/out times preserved)");
    return notification;
}
