// The calendar page's own data: schedules, off days, alternate off days, leave, the leave
// balance and the monthly summary; and the month shown.
#include "calendar/calendardata.h"
#include "calendar/calendarpagestate.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/diagnostics.h"
#include "signin/appservices.h"

#include <QPointer>

using Diagnostics::print;

QCoro::Task<> CalendarPageState::fetchDayMap(CalendarApi::List list, QMap<QDate, QString> *target,
                                             QString errorPrefix)
{
    if (m_employeeId.isEmpty())
        co_return;
    QPointer<CalendarPageState> self(this);
    const QString employeeId = m_employeeId;
    const ApiResult<QJsonArray> reply = co_await m_calendarApi.getList(list, employeeId);
    if (!self)
        co_return;
    if (reply.isException()) {
        print(errorPrefix + reply.error());
        co_return;
    }
    if (!reply.accepted())
        co_return;
    const QDate today = Clock::currentDateTime().date();
    CalendarData::DayMap map;
    switch (list) {
    case CalendarApi::List::Schedules:
        map = CalendarData::schedules(*reply.value, today);
        break;
    case CalendarApi::List::OffDays:
        map = CalendarData::offDays(*reply.value, today);
        break;
    case CalendarApi::List::AlternateOff:
        map = CalendarData::alternateOffDays(*reply.value, today);
        break;
    case CalendarApi::List::AnnualLeave:
    case CalendarApi::List::LeaveBalance:
        map = CalendarData::annualLeaveDays(*reply.value, today);
        break;
    }
    // An element that does not read ends the walk; the days before it stay.
    if (!map.error.isEmpty())
        print(errorPrefix + map.error);
    *target = map.days;
    emit calendarDataChanged();
}

QCoro::Task<> CalendarPageState::fetchScheduleData()
{
    return fetchDayMap(CalendarApi::List::Schedules, &m_schedules,
                       QStringLiteral("Error fetching schedule data: "));
}

QCoro::Task<> CalendarPageState::fetchDayoffData()
{
    return fetchDayMap(CalendarApi::List::OffDays, &m_dayOffs,
                       QStringLiteral("Error fetching off days data: "));
}

QCoro::Task<> CalendarPageState::fetchalternateoffData()
{
    return fetchDayMap(CalendarApi::List::AlternateOff, &m_alternateOffDays,
                       QStringLiteral("Error fetching alternate off days: "));
}

QCoro::Task<> CalendarPageState::fetchannualleave()
{
    return fetchDayMap(CalendarApi::List::AnnualLeave, &m_annualLeaveDays,
                       QStringLiteral("Error fetching annual leave data: "));
}

QCoro::Task<> CalendarPageState::fetchAnnualLeaveData()
{
    if (m_employeeId.isEmpty())
        co_return;
    QPointer<CalendarPageState> self(this);
    m_hasAnnualLeaveData = false;
    emit leaveBalanceChanged();
    const QString employeeId = m_employeeId;
    const ApiResult<QJsonArray> reply =
        co_await m_calendarApi.getList(CalendarApi::List::LeaveBalance, employeeId);
    if (!self)
        co_return;
    if (reply.isException())
        print(u"Error fetching annual leave summary: " + reply.error());
    if (reply.accepted() && !reply.value->isEmpty()) {
        const CalendarData::Balance balance = CalendarData::balance(reply.value->first().toObject());
        m_hasAnnualLeaveData = true;
        m_totalAnnualLeave = balance.total;
        m_remainingAnnualLeave = balance.remaining;
    } else {
        m_hasAnnualLeaveData = false;
    }
    emit leaveBalanceChanged();
}

QCoro::Task<> CalendarPageState::fetchMonthlyAttendanceSummary()
{
    if (m_employeeId.isEmpty())
        co_return;
    QPointer<CalendarPageState> self(this);
    const QDate today = Clock::currentDateTime().date();
    const QDate month(m_currentMonth.year(), m_currentMonth.month(), 1);
    const QDate thisMonth(today.year(), today.month(), 1);
    if (month > thisMonth) {
        m_monthlySummary = {};
        m_isSummaryLoading = false;
        emit summaryChanged();
        co_return;
    }
    m_isSummaryLoading = true;
    emit summaryChanged();
    const QDate end = month == thisMonth ? today : month.addDays(month.daysInMonth() - 1);
    const QString employeeId = m_employeeId;
    const ApiResult<QJsonObject> reply = co_await m_calendarApi.getSummary(employeeId, month, end);
    if (!self)
        co_return;
    // The summary shown is always the one of the month shown: a reply for a month already left
    // is dropped.
    if (QDate(m_currentMonth.year(), m_currentMonth.month(), 1) != month)
        co_return;
    if (reply.isException())
        print(u"Error fetching monthly summary: " + reply.error());
    m_monthlySummary = reply.value.value_or(QJsonObject());
    m_isSummaryLoading = false;
    emit summaryChanged();
}

void CalendarPageState::changeMonth(QDate month)
{
    m_currentMonth = QDate(month.year(), month.month(), 1);
    emit selectionChanged();
    m_services.background.start(QStringLiteral("Error fetching monthly summary"),
                                fetchMonthlyAttendanceSummary());
}

void CalendarPageState::previousMonth()
{
    changeMonth(m_currentMonth.addMonths(-1));
}

void CalendarPageState::nextMonth()
{
    changeMonth(m_currentMonth.addMonths(1));
}

void CalendarPageState::goToToday()
{
    const QDateTime now = Clock::currentDateTime();
    m_selectedDate = now;
    changeMonth(now.date());
}

void CalendarPageState::selectDay(QDate day)
{
    m_selectedDate = QDateTime(day, QTime(0, 0));
    emit selectionChanged();
}
