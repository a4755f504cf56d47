#pragma once

#include "calendar/dayfacts.h"
#include "workday/shiftplan.h"

#include <optional>

class AttendanceApi;
class CalendarApi;

// The shift plan from the attendance server: the shift start (get_shift_time.php) and, from the
// calendar's four lists of days, the days off as the month grid shows them. A day named as
// the day worked instead of an alternate off is a working day.
class CalendarShiftPlan : public ShiftPlanSource
{
public:
    CalendarShiftPlan(const AttendanceApi &attendanceApi, const CalendarApi &calendarApi);

    QCoro::Task<std::optional<ShiftPlan>> fetch(QString employeeId, QDate from) override;

    // The day off the calendar shows for a day with these facts, if any.
    static std::optional<DayOff> dayOffOf(const DayFacts &facts);

private:
    const AttendanceApi &m_attendanceApi;
    const CalendarApi &m_calendarApi;
};
