/*
 * Holds the calendar page's month state and loads what it shows through the calendar API in
 * background tasks. The four day lists load through fetchDayMap, which replaces one map and keeps
 * success or failure as one bit per list in m_failedLoads. retryFailedLists reruns the failed ones
 * through retryLoad, which counts them in m_retryingLoads. The leave balance and the monthly
 * summary load on their own, and a request counter makes sure only the latest summary reply lands.
 * Month moves go through changeMonth, which starts at the first of the month and asks for the
 * summary again.
 */
#include "calendar/monthdata.h"

#include "account/appservices.h"
#include "calendar/calendardata.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"

using Diagnostics::print;

namespace {
QDate firstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}
} // namespace

MonthData::MonthData(AppServices &services, const Account &account, const QDateTime &now, QObject *parent)
    : QObject(parent), m_services(services), m_calendarApi(services.calendarApi), m_account(account),
      m_selectedDate(now), m_currentMonth(now.date())
{}

QCoro::Task<> MonthData::fetchDayMap(CalendarApi::List list, QMap<QDate, QString> *target,
                                     QString errorPrefix)
{
    // With no employee id nothing loads and the list's failure bit is left as it was.
    if (m_account.employeeId.isEmpty())
        co_return;
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonArray> reply = co_await guarded(this, m_calendarApi.getList(list, employeeId));
    // Each list owns the bit at its enum value: a list whose value is 2 gives 4.
    const unsigned source = 1u << static_cast<unsigned>(list);
    if (reply.isException()) {
        print(errorPrefix + reply.error());
        setLoadFailed(source, true);
        co_return;
    }
    // A refused or otherwise unaccepted reply marks the list failed with no diagnostic line and
    // leaves the previous map in place.
    if (!reply.accepted()) {
        setLoadFailed(source, true);
        co_return;
    }
    const QDate today = Clock::currentDateTime().date();
    const CalendarData::DayMap map = CalendarData::ofList(list, *reply.value, today);
    // An element that does not read ends the walk; the days before it stay.
    if (!map.error.isEmpty())
        print(errorPrefix + map.error);
    *target = map.days;
    // The map is replaced even when an element failed to read, yet the list is still marked failed
    // so a retry is offered.
    emit calendarDataChanged();
    setLoadFailed(source, !map.error.isEmpty());
}

void MonthData::setLoadFailed(unsigned source, bool failed)
{
    const unsigned before = m_failedLoads;
    // Sets or clears only this source's bit. Bits 0b101 with source 0b100 cleared give 0b001 and
    // emit; clearing a bit that is already clear emits nothing.
    m_failedLoads = failed ? before | source : before & ~source;
    if (m_failedLoads != before)
        emit calendarLoadChanged();
}

void MonthData::retry(const QString &errorContext, QCoro::Task<> load)
{
    // Counted before the load starts, so the count covers it from its first moment.
    ++m_retryingLoads;
    m_services.background.start(errorContext, retryLoad(std::move(load)));
}

void MonthData::retryFailedLists()
{
    // The failed bits are read once, before any retry can change them; the log list's bit is not
    // retried here.
    const unsigned failed = m_failedLoads;
    const auto listFailed = [failed](CalendarApi::List list) {
        return failed & (1u << static_cast<unsigned>(list));
    };
    if (listFailed(CalendarApi::List::Schedules))
        retry(QStringLiteral("Error fetching schedule data"), fetchScheduleData());
    if (listFailed(CalendarApi::List::OffDays))
        retry(QStringLiteral("Error fetching off days data"), fetchDayoffData());
    if (listFailed(CalendarApi::List::AlternateOff))
        retry(QStringLiteral("Error fetching alternate off days"), fetchalternateoffData());
    if (listFailed(CalendarApi::List::AnnualLeave))
        retry(QStringLiteral("Error fetching annual leave data"), fetchannualleave());
    emit calendarLoadChanged();
}

QCoro::Task<> MonthData::retryLoad(QCoro::Task<> load)
{
    std::exception_ptr failure;
    try {
        co_await guarded(this, std::move(load));
    } catch (const OwnerGone &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Any other failure still ends its retrying count before being rethrown, so isRetrying cannot
    // stay true.
    if (--m_retryingLoads == 0)
        emit calendarLoadChanged();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> MonthData::fetchScheduleData()
{
    return fetchDayMap(CalendarApi::List::Schedules, &m_schedules,
                       QStringLiteral("Error fetching schedule data: "));
}

QCoro::Task<> MonthData::fetchDayoffData()
{
    return fetchDayMap(CalendarApi::List::OffDays, &m_dayOffs,
                       QStringLiteral("Error fetching off days data: "));
}

QCoro::Task<> MonthData::fetchalternateoffData()
{
    return fetchDayMap(CalendarApi::List::AlternateOff, &m_alternateOffDays,
                       QStringLiteral("Error fetching alternate off days: "));
}

QCoro::Task<> MonthData::fetchannualleave()
{
    return fetchDayMap(CalendarApi::List::AnnualLeave, &m_annualLeaveDays,
                       QStringLiteral("Error fetching annual leave data: "));
}

QCoro::Task<> MonthData::fetchAnnualLeaveData()
{
    if (m_account.employeeId.isEmpty())
        co_return;
    // A reload keeps the figures shown until new ones arrive, and keeps them if it fails.
    const bool reload = m_hasAnnualLeaveData;
    if (!reload)
        emit leaveBalanceChanged();
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonArray> reply =
        co_await guarded(this, m_calendarApi.getList(CalendarApi::List::LeaveBalance, employeeId));
    if (reply.isException())
        print(u"Error fetching annual leave summary: " + reply.error());
    m_leaveBalanceStale = false;
    // Only the first element of an accepted reply is read. An accepted empty list drops the
    // balance, even on a reload.
    if (reply.accepted() && !reply.value->isEmpty()) {
        const CalendarData::Balance balance = CalendarData::balance(reply.value->first().toObject());
        m_hasAnnualLeaveData = true;
        m_totalAnnualLeave = balance.total;
        m_remainingAnnualLeave = balance.remaining;
    } else {
        // A failed reload keeps the old figures marked stale; a failed first load leaves no data.
        m_leaveBalanceStale = reload && !reply.accepted();
        m_hasAnnualLeaveData = m_leaveBalanceStale;
    }
    emit leaveBalanceChanged();
}

void MonthData::reloadLeave()
{
    BackgroundWork &background = m_services.background;
    background.start(QStringLiteral("Error fetching annual leave summary"), fetchAnnualLeaveData());
    background.start(QStringLiteral("Error fetching annual leave data"), fetchannualleave());
}

void MonthData::loadDayLists()
{
    BackgroundWork &background = m_services.background;
    background.start(QStringLiteral("Error fetching schedule data"), fetchScheduleData());
    background.start(QStringLiteral("Error fetching off days data"), fetchDayoffData());
    background.start(QStringLiteral("Error fetching alternate off days"), fetchalternateoffData());
}

QCoro::Task<> MonthData::fetchMonthlyAttendanceSummary()
{
    if (m_account.employeeId.isEmpty())
        co_return;
    // Taken before any await, so a later call bumps the counter and this reply is dropped when it
    // arrives.
    const int request = ++m_summaryRequest;
    const QDate today = Clock::currentDateTime().date();
    const QDate month = firstOfMonth(m_currentMonth);
    const QDate thisMonth = firstOfMonth(today);
    // A month after the current one has no summary: it is cleared without asking the server.
    if (month > thisMonth) {
        m_monthlySummary = {};
        m_isSummaryLoading = false;
        emit summaryChanged();
        co_return;
    }
    m_isSummaryLoading = true;
    emit summaryChanged();
    // The current month runs to today and an earlier month to its last day: a 30-day month gives
    // the first plus 29 days.
    const QDate end = month == thisMonth ? today : month.addDays(month.daysInMonth() - 1);
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonObject> reply =
        co_await guarded(this, m_calendarApi.getSummary(employeeId, month, end));
    // The summary shown is always the one of the month shown: every month change asks again,
    // so a reply to an earlier request is dropped and the latest one ends the loading.
    if (request != m_summaryRequest)
        co_return;
    if (reply.isException())
        print(u"Error fetching monthly summary: " + reply.error());
    m_monthlySummary = reply.value.value_or(QJsonObject());
    m_isSummaryLoading = false;
    emit summaryChanged();
}

void MonthData::changeMonth(QDate month)
{
    m_currentMonth = firstOfMonth(month);
    emit selectionChanged();
    m_services.background.start(QStringLiteral("Error fetching monthly summary"),
                                fetchMonthlyAttendanceSummary());
}

bool MonthData::dayChanged(QDate before, const QDateTime &now)
{
    // The current month shown moves on with the date; a month the employee chose stays.
    const bool followMonth = firstOfMonth(m_currentMonth) == firstOfMonth(before) &&
                             firstOfMonth(now.date()) != firstOfMonth(before);
    // Only a selection on the old date moves, and it takes now's time as well.
    if (m_selectedDate.date() == before)
        m_selectedDate = now;
    return followMonth;
}

void MonthData::followNewMonth(QDate today)
{
    changeMonth(today);
    // The leave days reload here because loadDayLists leaves them out.
    loadDayLists();
    m_services.background.start(QStringLiteral("Error fetching annual leave data"), fetchannualleave());
}

void MonthData::previousMonth()
{
    changeMonth(m_currentMonth.addMonths(-1));
}

void MonthData::nextMonth()
{
    changeMonth(m_currentMonth.addMonths(1));
}

void MonthData::goToToday()
{
    const QDateTime now = Clock::currentDateTime();
    // The selection keeps now's time of day, where selectDay sets midnight; changeMonth emits
    // selectionChanged for both changes.
    m_selectedDate = now;
    changeMonth(now.date());
}

void MonthData::selectDay(QDate day)
{
    m_selectedDate = QDateTime(day, QTime(0, 0));
    emit selectionChanged();
}
