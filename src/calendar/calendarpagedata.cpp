// The calendar page's own data: schedules, off days, alternate off days, leave, the leave
// balance and the monthly summary, which lists did not load; and the month shown.
#include "account/appservices.h"
#include "calendar/calendardata.h"
#include "calendar/calendarpagestate.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"

using Diagnostics::print;

// Fetches one list for the current employee and replaces the target map. Each list owns one bit of
// m_failedLoads, 1 shifted by its enum position; it is set on an exception, an unaccepted reply or
// an element that does not read, and cleared on a clean load. With no employee id nothing is asked
// and the bit stays as it was.
QCoro::Task<> CalendarPageState::fetchDayMap(CalendarApi::List list, QMap<QDate, QString> *target,
                                             QString errorPrefix)
{
    if (m_account.employeeId.isEmpty())
        co_return;
    // Copied before the wait, so the request names the employee signed in when it began.
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonArray> reply = co_await guarded(this, m_calendarApi.getList(list, employeeId));
    const unsigned source = 1u << static_cast<unsigned>(list);
    if (reply.isException()) {
        print(errorPrefix + reply.error());
        setLoadFailed(source, true);
        co_return;
    }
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
    // Listeners hear of the new days before the failure bit changes, and a partly read list still
    // replaces the old map.
    emit calendarDataChanged();
    setLoadFailed(source, !map.error.isEmpty());
}

void CalendarPageState::setLoadFailed(unsigned source, bool failed)
{
    const unsigned before = m_failedLoads;
    // Failed bits 0b0101 with source 0b0100 cleared give 0b0001; calendarLoadChanged is emitted
    // only when the set of failed bits actually changes.
    m_failedLoads = failed ? before | source : before & ~source;
    if (m_failedLoads != before)
        emit calendarLoadChanged();
}

void CalendarPageState::retryCalendarLoad()
{
    // While any retry is still running, a new request is ignored, so a double press cannot start
    // each load twice.
    if (m_retryingLoads > 0)
        return;
    const unsigned failed = m_failedLoads;
    // Each retry raises m_retryingLoads before it is started, so the counter covers every retry
    // before any of them can finish.
    const auto retry = [this](const QString &errorContext, QCoro::Task<> load) {
        ++m_retryingLoads;
        m_services.background.start(errorContext, retryLoad(std::move(load)));
    };
    // When the logs bit is set, both attendance fetches are retried together.
    if (failed & logsSource) {
        retry(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
        retry(QStringLiteral("Error fetching tble attendance data"), fetchTbleAttendanceData());
    }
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
    // Emitted even when nothing was retried, and after the retries began, so a view reading
    // m_retryingLoads sees them as running.
    emit calendarLoadChanged();
}

QCoro::Task<> CalendarPageState::retryLoad(QCoro::Task<> load)
{
    std::exception_ptr failure;
    try {
        co_await guarded(this, std::move(load));
    } catch (const OwnerGone &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // The last retry to finish emits calendarLoadChanged, ending the running state.
    if (--m_retryingLoads == 0)
        emit calendarLoadChanged();
    if (failure)
        std::rethrow_exception(failure);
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
    if (m_account.employeeId.isEmpty())
        co_return;
    // A reload keeps the figures shown until new ones arrive, and keeps them if it fails.
    const bool reload = m_hasAnnualLeaveData;
    // Only a first load emits before the request; a reload stays silent until the reply.
    if (!reload)
        emit leaveBalanceChanged();
    const QString employeeId = m_account.employeeId;
    const ApiResult<QJsonArray> reply =
        co_await guarded(this, m_calendarApi.getList(CalendarApi::List::LeaveBalance, employeeId));
    if (reply.isException())
        print(u"Error fetching annual leave summary: " + reply.error());
    // An accepted non-empty list replaces the figures; an empty or failed first load leaves none;
    // a failed reload keeps the old figures and marks them stale; an accepted but empty reload
    // clears them.
    m_leaveBalanceStale = false;
    if (reply.accepted() && !reply.value->isEmpty()) {
        const CalendarData::Balance balance = CalendarData::balance(reply.value->first().toObject());
        m_hasAnnualLeaveData = true;
        m_totalAnnualLeave = balance.total;
        m_remainingAnnualLeave = balance.remaining;
    } else {
        m_leaveBalanceStale = reload && !reply.accepted();
        m_hasAnnualLeaveData = m_leaveBalanceStale;
    }
    emit leaveBalanceChanged();
}

QCoro::Task<> CalendarPageState::fetchMonthlyAttendanceSummary()
{
    if (m_account.employeeId.isEmpty())
        co_return;
    const int request = ++m_summaryRequest;
    const QDate today = Clock::currentDateTime().date();
    const QDate month(m_currentMonth.year(), m_currentMonth.month(), 1);
    const QDate thisMonth(today.year(), today.month(), 1);
    // A month after the current one gets an empty summary without asking the server.
    if (month > thisMonth) {
        m_monthlySummary = {};
        m_isSummaryLoading = false;
        emit summaryChanged();
        co_return;
    }
    m_isSummaryLoading = true;
    emit summaryChanged();
    // The range ends today for the current month, or else on the month's last day: for a 30-day
    // month, the first plus 29 days.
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
    // A failed or value-less reply shows as an empty summary, not the previous month's.
    m_monthlySummary = reply.value.value_or(QJsonObject());
    m_isSummaryLoading = false;
    emit summaryChanged();
}

void CalendarPageState::changeMonth(QDate month)
{
    // Stored as the month's first day, so the month comparisons in fetchMonthlyAttendanceSummary
    // and startNewDay see one value per month.
    m_currentMonth = QDate(month.year(), month.month(), 1);
    emit selectionChanged();
    m_services.background.start(QStringLiteral("Error fetching monthly summary"),
                                fetchMonthlyAttendanceSummary());
}

void CalendarPageState::startNewDay(const QDateTime &now)
{
    const QDate before = m_today;
    const auto monthOf = [](QDate day) { return QDate(day.year(), day.month(), 1); };
    // The current month shown moves on with the date; a month the employee chose stays.
    const bool followMonth =
        monthOf(m_currentMonth) == monthOf(before) && monthOf(now.date()) != monthOf(before);
    // The selection follows the new day only when it was on the day just ended; a day the employee
    // picked stays selected.
    const bool followToday = m_selectedDate.date() == before;
    m_today = now.date();
    if (followToday)
        m_selectedDate = now;
    emit todayChanged();
    loadButtonState();
    // The day just ended is an earlier day now: how it ended counts for the missed check-out.
    if (!m_serverListRead)
        keepEarlierDayCopy();
    entriesUpdated();
    refreshKnownTaps();
    BackgroundWork &background = m_services.background;
    background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
    // When the month shown did not move along with today, only the attendance data is fetched
    // again; the month's lists and summary reload only when it did.
    if (!followMonth)
        return;
    changeMonth(m_today);
    background.start(QStringLiteral("Error fetching schedule data"), fetchScheduleData());
    background.start(QStringLiteral("Error fetching off days data"), fetchDayoffData());
    background.start(QStringLiteral("Error fetching alternate off days"), fetchalternateoffData());
    background.start(QStringLiteral("Error fetching annual leave data"), fetchannualleave());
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
    // Also moves the month shown, and changeMonth fetches its summary again.
    m_selectedDate = now;
    changeMonth(now.date());
}

void CalendarPageState::selectDay(QDate day)
{
    // Selecting a day sets its midnight and neither changes the month shown nor fetches anything.
    m_selectedDate = QDateTime(day, QTime(0, 0));
    emit selectionChanged();
}
