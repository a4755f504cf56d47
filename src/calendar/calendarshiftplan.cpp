/*
 * Builds an employee's shift plan. It takes the shift start from the attendance API and, for
 * ShiftPlan::daysAhead days from `from`, the days off read from the four calendar lists. fetch
 * awaits the shift time, then each list in turn, and turns each accepted reply into a day map with
 * CalendarData::ofList. Any failure writes a diagnostic line and yields no plan. The maps feed a
 * CalendarListsReader that fills one DayFacts per day, and dayOffOf reduces those facts to at most
 * one DayOff.
 */
#include "calendar/calendarshiftplan.h"

#include "attendance/attendanceapi.h"
#include "calendar/calendarapi.h"
#include "calendar/calendardata.h"
#include "core/diagnostics.h"

#include <array>

namespace {
// Why a reply tells nothing, for the diagnostic line.
QString whyNot(const ApiReply &reply)
{
    // Refusals carry the server's message and HTTP errors their status code; every other outcome
    // falls through to reply.error().
    switch (reply.outcome) {
    case ApiReply::Outcome::Refused:
        return u"refused: " + reply.message;
    case ApiReply::Outcome::HttpError:
        return u"HTTP status " + QString::number(reply.statusCode);
    case ApiReply::Outcome::Accepted:
    case ApiReply::Outcome::NoReply:
    case ApiReply::Outcome::BadBody:
        break;
    }
    return reply.error();
}
} // namespace

CalendarShiftPlan::CalendarShiftPlan(const AttendanceApi &attendanceApi, const CalendarApi &calendarApi)
    : m_attendanceApi(attendanceApi), m_calendarApi(calendarApi)
{}

std::optional<DayOff> CalendarShiftPlan::dayOffOf(const DayFacts &facts)
{
    // In the order the grid colours them.
    if (facts.leaveDay)
        return DayOff::AnnualLeave;
    // Tested before the holiday, alternate-off and weekly-off facts, so a day some alternate off
    // names as the day worked is never a day off unless it is leave.
    if (facts.alternateWorkingDate)
        return std::nullopt;
    if (facts.scheduleDayOff)
        return DayOff::Holiday;
    if (facts.alternateOff)
        return DayOff::AlternateOff;
    // weekdayWorked is set for every day of a weekday some alternate-off value names, so such a
    // weekly off is treated as worked.
    if (facts.weeklyOff && !facts.weekdayWorked)
        return DayOff::WeeklyOff;
    return std::nullopt;
}

QCoro::Task<std::optional<ShiftPlan>> CalendarShiftPlan::fetch(QString employeeId, QDate from)
{
    // A refused reply still lets the plan build; its shift start text is then empty.
    const ApiResult<ShiftTime> shift = co_await m_attendanceApi.getShiftTime(employeeId);
    // A refusal says there is no start; no reply, another status or a bad body say nothing.
    if (!shift.accepted() && shift.outcome != ApiReply::Outcome::Refused) {
        Diagnostics::print(u"Error fetching the shift time: " + whyNot(shift));
        co_return std::nullopt;
    }
    // The order must match the CalendarLists fields the reader is built from below: schedules, day
    // offs, alternate off, annual leave.
    static constexpr std::array lists{CalendarApi::List::Schedules, CalendarApi::List::OffDays,
                                      CalendarApi::List::AlternateOff, CalendarApi::List::AnnualLeave};
    std::array<QMap<QDate, QString>, lists.size()> days;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Lists are fetched one after another; the first one that fails, or whose elements do not
        // all read, ends the fetch, so a partial calendar never yields days off.
        const ApiResult<QJsonArray> reply = co_await m_calendarApi.getList(lists[i], employeeId);
        const CalendarData::DayMap map =
            reply.accepted() ? CalendarData::ofList(lists[i], *reply.value, from) : CalendarData::DayMap{};
        const QString error = reply.accepted() ? map.error : whyNot(reply);
        if (!error.isEmpty() || !reply.accepted()) {
            Diagnostics::print(u"Error fetching " + CalendarApi::listPath(lists[i]) +
                               u" for the shift plan: " + error);
            co_return std::nullopt;
        }
        days[i] = map.days;
    }
    ShiftPlan plan{from, shift.accepted() && shift.value ? shift.value->text : QString(), {}};
    const CalendarListsReader reader({days[0], days[1], days[2], days[3]});
    for (int i = 0; i < ShiftPlan::daysAhead; ++i) {
        DayFacts facts;
        facts.day = from.addDays(i);
        reader.fill(facts);
        if (const std::optional<DayOff> off = dayOffOf(facts))
            plan.daysOff.insert(facts.day, *off);
    }
    co_return plan;
}
