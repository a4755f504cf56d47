#pragma once

#include "attendance/attendanceresult.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

// What shows the day's taps (the calendar page). A check-in asks it whether the day already
// holds one (a second check-in of a day is never late), and a stored tap lets it reload.
class TodayView
{
public:
    virtual ~TodayView() = default;

    virtual bool hasCheckIn(QDate day) const = 0;
    // A tap of `type` was stored: `result` is the manager's, none for a late check-in the server
    // took directly. The tap counts as done (its button back) once this has finished.
    virtual QCoro::Task<> tapStored(QString type, std::optional<AttendanceResult> result) = 0;
};
