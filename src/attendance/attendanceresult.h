#pragma once

#include "attendance/attendancerecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// How a recording or a sync run ended.
enum class ResultStatus { Success, PartialSuccess, Error, Info, PartialError };

// "success", "partial_success", "error", "info", "partial_error"
QString resultStatusText(ResultStatus status);

// What recording and synchronisation answer. The fields that only some outcomes carry are
// optional: a recording carries the moment of the tap and, once stored, the record; a sync
// run carries its counts.
struct AttendanceResult
{
    ResultStatus status = ResultStatus::Error;
    QString message;
    std::optional<QDateTime> timestamp;
    std::optional<AttendanceRecord> record;
    std::optional<int> syncedCount;
    std::optional<int> totalCount;
    std::optional<QStringList> errors;

    friend bool operator==(const AttendanceResult &, const AttendanceResult &) = default;
};
