/*
 * Maps each ResultStatus to its lower-case text; a value outside the five enumerators falls
 * through to an empty string.
 */
#include "attendance/attendanceresult.h"

QString resultStatusText(ResultStatus status)
{
    switch (status) {
    case ResultStatus::Success:
        return QStringLiteral("success");
    case ResultStatus::PartialSuccess:
        return QStringLiteral("partial_success");
    case ResultStatus::Error:
        return QStringLiteral("error");
    case ResultStatus::Info:
        return QStringLiteral("info");
    case ResultStatus::PartialError:
        return QStringLiteral("partial_error");
    }
    return {};
}
