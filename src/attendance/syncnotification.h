#pragma once

#include "attendance/attendanceresult.h"
#include "core/severity.h"

#include <QString>
#include <QtGlobal>

// What a message bar shows for an AttendanceResult; the widget half lives in the GUI layer
// (gui/attendance/syncnotificationview.h).
struct SyncNotification
{
    static constexpr int durationMs = 3000;

    QString text;
    Severity severity = Severity::Error;

    static SyncNotification forResult(const AttendanceResult &result);
    static Severity severityOf(ResultStatus status);
};
