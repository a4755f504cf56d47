// The calendar page's check-in, check-out and its own sync step.
#include "attendance/networkawareattendancemanager.h"
#include "calendar/calendarpagestate.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/diagnostics.h"
#include "core/exceptiontext.h"
#include "core/settingsstore.h"
#include "core/statuscolors.h"
#include "core/timings.h"
#include "signin/appservices.h"
#include "signin/session.h"

#include <QPointer>
#include <QTimer>

namespace {
constexpr int messageMs = 4000;
constexpr int checkOutMessageMs = 5000;
const QString timeIn = QStringLiteral("time_in");
const QString timeOut = QStringLiteral("time_out");

bool wasStored(const AttendanceResult &result)
{
    return result.status == ResultStatus::Success || result.status == ResultStatus::PartialSuccess;
}

// The tap goes on without its memory; only the cooldown and the button state lose their guide.
void rememberTap(SettingsStore &settings, const QString &employeeId, const QString &type)
{
    if (!AttendanceLocalState::recordTap(settings, employeeId, type))
        Diagnostics::print(u"Failed to remember the " + type + u" tap: the settings could not be written");
}
} // namespace

void CalendarPageState::checkIn()
{
    m_services.background.start(QStringLiteral("Error during check-in"), markTimeIn());
}

void CalendarPageState::checkOut()
{
    m_services.background.start(QStringLiteral("Error during check-out"), markTimeOut());
}

QCoro::Task<> CalendarPageState::markTimeIn()
{
    if (isProcessing() || m_lockPending || m_buttonState != AttendanceButtonState::canCheckIn)
        co_return;
    SettingsStore &settings = m_services.settings;
    if (AttendanceLocalState::isWithinCooldown(settings, m_employeeId)) {
        emit messageRequested(QStringLiteral("You just checked in. Please wait a moment."),
                              StatusColors::partialSuccess, messageMs);
        co_return;
    }
    QPointer<CalendarPageState> self(this);
    m_running = AttendanceButtons::Running::CheckIn;
    m_buttonState = AttendanceButtonState::checkedInTooRecent;
    emit buttonsChanged();
    const AttendanceLocalState::Memory before = AttendanceLocalState::remember(settings, m_employeeId);
    rememberTap(settings, m_employeeId, timeIn);
    loadButtonState();

    const QString employeeId = m_employeeId;
    const ApiResult<ShiftTime> shift = co_await m_api.getShiftTime(employeeId);
    if (!self)
        co_return;
    int lateMinutes = 0;
    QString scheduledTime;
    if (shift.accepted() && shift.value->start) {
        scheduledTime = shift.value->text;
        const QDateTime now = Clock::currentDateTime();
        // Whole minutes, truncated toward zero: 7 min 59 s is still on time.
        lateMinutes = static_cast<int>(QDateTime(now.date(), *shift.value->start).msecsTo(now) / 60000);
    }
    const bool late = lateMinutes > lateAfterMinutes;
    const QList<LogEntry> today = m_attendanceLogs.value(Clock::currentDateTime().date());
    const bool checkedInToday =
        std::any_of(today.cbegin(), today.cend(), [](const LogEntry &entry) { return entry.isCheckIn(); });

    try {
        if (late && !scheduledTime.isEmpty() && !checkedInToday) {
            // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
            const LateArrival arrival{employeeId, scheduledTime, lateMinutes, {}};
            co_await openLateReasonScreen(arrival, before);
        } else {
            co_await recordCheckInDirectly(before);
        }
    } catch (...) {
        if (self)
            showError(exceptionText(std::current_exception()));
    }
    if (!self)
        co_return;
    m_running = AttendanceButtons::Running::Nothing;
    loadButtonState();
}

QCoro::Task<> CalendarPageState::openLateReasonScreen(LateArrival arrival,
                                                      AttendanceLocalState::Memory before)
{
    if (!m_lateReasonOpener) {
        Diagnostics::print(
            QStringLiteral("Late reason screen not available: recording the late check-in directly"));
        co_await recordCheckInDirectly(before);
        co_return;
    }
    m_running = AttendanceButtons::Running::Nothing;
    emit buttonsChanged();
    // Nothing is recorded until the server accepts the late check-in, so the day's memory must
    // not say "checked in" meanwhile: a screen left by closing the app would keep it so.
    AttendanceLocalState::restore(m_services.settings, arrival.employeeId, before);
    QPointer<CalendarPageState> self(this);
    arrival.onSubmitted = [self] { return afterLateCheckInOf(self); };
    const LateReasonOpener open = m_lateReasonOpener;
    co_await open(arrival);
}

QCoro::Task<> CalendarPageState::afterLateCheckInOf(QPointer<CalendarPageState> page)
{
    if (page)
        co_await page->afterLateCheckIn();
}

QCoro::Task<> CalendarPageState::afterLateCheckIn()
{
    QPointer<CalendarPageState> self(this);
    rememberTap(m_services.settings, m_employeeId, timeIn);
    ++m_logsGeneration;
    co_await loadLocalAttendanceData();
    if (!self)
        co_return;
    co_await fetchTbleAttendanceData();
    if (!self)
        co_return;
    loadButtonState();
    const bool connected = co_await m_services.attendance.isConnected();
    if (self && connected)
        m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
}

QCoro::Task<> CalendarPageState::recordCheckInDirectly(AttendanceLocalState::Memory before)
{
    QPointer<CalendarPageState> self(this);
    const QString employeeId = m_employeeId;
    const AttendanceResult result = co_await m_services.attendance.recordAttendance(employeeId, timeIn);
    if (!self)
        co_return;
    if (!wasStored(result)) {
        // Nothing was stored: the tap is forgotten again, so the employee can try once more.
        AttendanceLocalState::restore(m_services.settings, employeeId, before);
        emit messageRequested(u"Check-in not saved: " + result.message, StatusColors::error, messageMs);
        co_return;
    }
    ++m_logsGeneration;
    if (result.timestamp)
        m_lastCheckInTime = result.timestamp;
    co_await loadLocalAttendanceData();
    if (!self)
        co_return;
    co_await fetchTbleAttendanceData();
    if (!self)
        co_return;
    emit syncNotificationRequested(result);
    const bool connected = co_await m_services.attendance.isConnected();
    if (self && connected)
        m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
}

QCoro::Task<> CalendarPageState::markTimeOut()
{
    if (isProcessing() || m_lockPending || m_buttonState == AttendanceButtonState::canCheckIn)
        co_return;
    if (m_lastCheckInTime && m_lastCheckInTime->secsTo(Clock::currentDateTime()) / 60 < checkOutWaitMinutes) {
        showTimeOutDialog();
        co_return;
    }
    QPointer<CalendarPageState> self(this);
    SettingsStore &settings = m_services.settings;
    m_running = AttendanceButtons::Running::CheckOut;
    m_buttonState = AttendanceButtonState::canCheckIn;
    emit buttonsChanged();
    const AttendanceLocalState::Memory before = AttendanceLocalState::remember(settings, m_employeeId);
    rememberTap(settings, m_employeeId, timeOut);

    const QString employeeId = m_employeeId;
    try {
        const AttendanceResult result = co_await m_services.attendance.recordAttendance(employeeId, timeOut);
        if (!self)
            co_return;
        if (wasStored(result)) {
            ++m_logsGeneration;
            m_lastCheckInTime.reset();
            m_services.session.close();
            co_await loadLocalAttendanceData();
            if (!self)
                co_return;
            co_await fetchTbleAttendanceData();
            if (!self)
                co_return;
            emit syncNotificationRequested(result);
            emit messageRequested(QStringLiteral("Check Out marked. Logging out in 5 seconds..."), 0,
                                  checkOutMessageMs);
            m_lockPending = true;
            auto *lockTimer = new QTimer(this);
            lockTimer->setObjectName(QStringLiteral("lockTimer"));
            lockTimer->setSingleShot(true);
            connect(lockTimer, &QTimer::timeout, this, &CalendarPageState::lockScreenRequested);
            lockTimer->start(m_services.timings.lockAfterCheckOut);
        } else {
            // Nothing was stored: no lock, the session stays, and the tap is forgotten again.
            AttendanceLocalState::restore(settings, employeeId, before);
            emit messageRequested(u"Check-out not saved: " + result.message, StatusColors::error,
                                  checkOutMessageMs);
        }
    } catch (...) {
        if (self)
            showError(exceptionText(std::current_exception()));
    }
    if (!self)
        co_return;
    m_running = AttendanceButtons::Running::Nothing;
    loadButtonState();
}

void CalendarPageState::showTimeOutDialog()
{
    const qint64 elapsed = m_lastCheckInTime ? m_lastCheckInTime->secsTo(Clock::currentDateTime()) : 0;
    if (m_lastCheckInTime && elapsed / 60 < checkOutWaitMinutes) {
        emit timeOutDialogRequested(TimeOutDialogTexts::draw(),
                                    TimeOutCountdown::totalSeconds - static_cast<int>(elapsed));
        return;
    }
    setShowTimeOutConfirmation(true);
}

void CalendarPageState::countdownFinished()
{
    setShowTimeOutConfirmation(true);
}

void CalendarPageState::setShowTimeOutConfirmation(bool show)
{
    m_showTimeOutConfirmation = show;
    emit confirmationChanged();
}

void CalendarPageState::stayAfterConfirmation()
{
    setShowTimeOutConfirmation(false);
}

void CalendarPageState::leaveAfterConfirmation()
{
    setShowTimeOutConfirmation(false);
    checkOut();
}

QCoro::Task<> CalendarPageState::syncPendingRecords()
{
    QPointer<CalendarPageState> self(this);
    const AttendanceResult result = co_await m_services.attendance.syncPendingRecords();
    if (!self || result.syncedCount.value_or(0) <= 0)
        co_return;
    ++m_logsGeneration;
    co_await fetchAttendanceData();
    if (!self)
        co_return;
    co_await fetchTbleAttendanceData();
    if (!self)
        co_return;
    reconcileTapStateWithToday();
    emit syncNotificationRequested(result);
}

void CalendarPageState::recordsSynced(const AttendanceResult &result)
{
    if (result.syncedCount.value_or(0) <= 0)
        return;
    // What the server now holds shows without a new tap.
    ++m_logsGeneration;
    m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
    m_services.background.start(QStringLiteral("Error fetching tble attendance data"),
                                fetchTbleAttendanceData());
}
