#pragma once

#include "attendance/attendanceresult.h"

#include <QString>
#include <QtGlobal>

// What a message bar shows for an AttendanceResult; the widget half lives in the GUI layer
// (gui/attendance/syncnotificationview.h).
struct SyncNotification
{
    static constexpr int durationMs = 3000;

    QString text;
    quint32 argb = 0; // 0xAARRGGBB

    static SyncNotification forResult(const AttendanceResult &result);
    static quint32 colourForStatus(ResultStatus status);
};
