/*
 * Computes lateness by parsing the shift start into a clock time, then counting whole minutes from
 * it on the given day up to now.
 */
#include "workday/lateness.h"

#include "attendance/attendanceapi.h"

std::optional<Lateness> Lateness::at(const QString &scheduledTime, QDate day, const QDateTime &now,
                                     QString *error)
{
    const std::optional<QTime> start = AttendanceApi::parseShiftTime(scheduledTime, error);
    if (!start)
        return std::nullopt;
    // Integer division truncates toward zero: whole minutes.
    return Lateness{scheduledTime, day, QDateTime(day, *start).msecsTo(now) / 60000};
}
