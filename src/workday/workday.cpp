/*
 * Carries out the signed-in employee's check-in and check-out as coroutines run in the background.
 * A tap first checks that no other tap runs, no lock is pending and the button state allows it,
 * then saves the old tap memory and writes the new one before any await, so a killed process still
 * reads the tap. The attendance manager then records it; if nothing was stored, the saved memory
 * is put back. A late first check-in goes to the late reason screen through the opener instead,
 * and that screen later calls sendLateCheckIn. finishTap ends each tap by clearing the running
 * state and rereading the button state; a recorded check-out closes the session and starts a
 * one-shot lock timer.
 */
#include "workday/workday.h"

#include "account/accountstore.h"
#include "account/appservices.h"
#include "attendance/networkawareattendancemanager.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/diagnostics.h"
#include "core/exceptiontext.h"
#include "core/guardedawait.h"
#include "core/settingsstore.h"
#include "core/severity.h"
#include "core/timings.h"
#include "signin/session.h"
#include "workday/knowntaps.h"
#include "workday/todayview.h"

#include <QTimer>

namespace {
constexpr int messageMs = 4000;
constexpr int checkOutMessageMs = 5000;
const QString timeIn = QStringLiteral("time_in");
const QString timeOut = QStringLiteral("time_out");

// Partial success counts as stored: the tap is kept and reported; any other status makes record()
// put the memory back.
bool wasStored(const AttendanceResult &result)
{
    return result.status == ResultStatus::Success || result.status == ResultStatus::PartialSuccess;
}

// NoReply and BadBody leave the switch and fall to Failed, as would any outcome value not listed.
Workday::LateCheckIn lateCheckInOf(const ApiResult<> &result)
{
    using Outcome = Workday::LateCheckIn::Outcome;
    switch (result.outcome) {
    case ApiReply::Outcome::Accepted:
        return {Outcome::Accepted, {}};
    case ApiReply::Outcome::Refused:
        return {Outcome::Refused, result.message};
    case ApiReply::Outcome::HttpError:
        return {Outcome::HttpError, {}};
    case ApiReply::Outcome::NoReply:
    case ApiReply::Outcome::BadBody:
        break;
    }
    // What failed, in the employee's words.
    return {Outcome::Failed, result.failure ? result.failureText() : result.error()};
}
} // namespace

Workday::Workday(AppServices &services, QObject *parent)
    : QObject(parent), m_services(services), m_api(services.attendanceApi),
      m_knownTaps(new KnownTaps(services.database, this))
{}

void Workday::attach(TodayView *view)
{
    m_todayView = view;
    m_lastCheckInTime.reset();
    m_lockPending = false;
    stopLockTimer();
    emit changed();
}

void Workday::detach(const TodayView *view)
{
    if (m_todayView != view)
        return;
    m_todayView = nullptr;
    m_lateReasonOpener = {};
    stopLockTimer();
    emit changed();
}

QString Workday::employeeId() const
{
    return m_services.accounts.employeeId();
}

std::optional<AttendanceLocalState::LastTap> Workday::lastTapToday() const
{
    const QString employeeId = this->employeeId();
    if (employeeId.isEmpty())
        return std::nullopt;
    return AttendanceLocalState::lastTap(m_services.settings, employeeId, Clock::currentDateTime().date());
}

void Workday::loadButtonState()
{
    const QString employeeId = this->employeeId();
    if (employeeId.isEmpty())
        return;
    const SettingsStore &settings = m_services.settings;
    m_buttonState = AttendanceLocalState::readState(settings, employeeId);
    // The deadline is read only in the too-recent state; otherwise it is cleared so an old
    // deadline cannot move a later state on.
    m_tooRecentUntil = m_buttonState == AttendanceButtonState::checkedInTooRecent
                           ? AttendanceLocalState::tooRecentUntil(settings, employeeId)
                           : std::nullopt;
    emit changed();
}

void Workday::setButtonState(AttendanceButtonState state)
{
    m_buttonState = state;
    emit changed();
}

void Workday::setRunning(Running running)
{
    m_running = running;
    emit changed();
}

void Workday::rememberTap(const QString &employeeId, const QString &type)
{
    // The tap goes on without its memory; only the cooldown and the button state lose their guide.
    if (!AttendanceLocalState::recordTap(m_services.settings, employeeId, type))
        Diagnostics::print(u"Failed to remember the " + type + u" tap: the settings could not be written");
}

void Workday::checkIn()
{
    m_services.background.start(QStringLiteral("Error during check-in"), markTimeIn());
}

void Workday::checkOut()
{
    m_services.background.start(QStringLiteral("Error during check-out"), markTimeOut());
}

QCoro::Task<> Workday::markTimeIn()
{
    // A running tap, a pending lock, or any state other than canCheckIn ends the call silently;
    // only the cooldown below shows a message.
    if (isProcessing() || m_lockPending || m_buttonState != AttendanceButtonState::canCheckIn)
        co_return;
    SettingsStore &settings = m_services.settings;
    const QString employeeId = this->employeeId();
    // Read before rememberTap rewrites the memory, so the cooldown is judged against the previous
    // tap.
    if (AttendanceLocalState::isWithinCooldown(settings, employeeId)) {
        emit messageRequested(QStringLiteral("You just checked in. Please wait a moment."),
                              Severity::PartialSuccess, messageMs);
        co_return;
    }
    // Set without its own changed(): the setButtonState call on the next line emits one that
    // covers both.
    m_running = Running::CheckIn;
    setButtonState(AttendanceButtonState::checkedInTooRecent);
    // Remembered before anything waits, whichever way the check-in goes on: killed from here on
    // (the late reason screen open, a request on its way), the day still reads checked in.
    const AttendanceLocalState::Memory before = AttendanceLocalState::remember(settings, employeeId);
    rememberTap(employeeId, timeIn);
    // Rereads what was just written, so the button state and its too-recent deadline match the
    // memory now stored.
    loadButtonState();

    const ApiResult<ShiftTime> shift = co_await guarded(this, m_api.getShiftTime(employeeId));
    const QDateTime now = Clock::currentDateTime();
    // No shift time (no reply, a refusal, a start that does not read) counts as on time.
    const std::optional<Lateness> lateness =
        shift.accepted() && shift.value ? Lateness::at(shift.value->text, now.date(), now) : std::nullopt;
    // Without a view this is false, so lateness alone decides whether the reason screen opens.
    const bool checkedInToday = m_todayView && m_todayView->hasCheckIn(now.date());
    QCoro::Task<> work = lateness && lateness->isLate() && !checkedInToday
                             ? askForReason(LateArrival{employeeId, *lateness}, before)
                             : recordCheckIn(employeeId, before);
    // Both branches share the same cleanup, whether the tap waits for the reason screen or for the
    // record.
    co_await finishTap(std::move(work));
}

QCoro::Task<> Workday::finishTap(QCoro::Task<> work)
{
    try {
        co_await guarded(this, std::move(work));
    } catch (const OwnerGone &) {
        throw;
    } catch (...) {
        showError(exceptionText(std::current_exception()));
    }
    // After a failed record the memory was restored, so this reload returns the button to its
    // state before the tap, e.g. canCheckIn again after a failed check-in.
    setRunning(Running::Nothing);
    loadButtonState();
}

QCoro::Task<> Workday::askForReason(LateArrival arrival, AttendanceLocalState::Memory before)
{
    // No opener (none set, or cleared by detach): the late check-in is recorded like an on-time
    // one rather than waiting for a screen.
    if (!m_lateReasonOpener) {
        Diagnostics::print(
            QStringLiteral("Late reason screen not available: recording the late check-in directly"));
        co_await recordCheckIn(arrival.employeeId, before);
        co_return;
    }
    // The screen sends the check-in itself; the buttons wait for nothing while it is open.
    setRunning(Running::Nothing);
    emit windowNeeded();
    // Copied before the await: a detach while the screen is open clears the member, and the
    // running callable must outlive that.
    const LateReasonOpener open = m_lateReasonOpener;
    co_await open(arrival);
}

QCoro::Task<std::optional<AttendanceResult>> Workday::record(QString employeeId, QString type,
                                                             AttendanceLocalState::Memory before)
{
    const AttendanceResult result =
        co_await guarded(this, m_services.attendance.recordAttendance(employeeId, type));
    if (wasStored(result))
        co_return result;
    // Nothing was stored: the tap is forgotten again, so the employee can try once more.
    AttendanceLocalState::restore(m_services.settings, employeeId, before);
    // Check-out errors use the longer duration, the same as the check-out message below.
    if (type == timeIn)
        emit messageRequested(u"Check-in not saved: " + result.message, Severity::Error, messageMs);
    else
        emit messageRequested(u"Check-out not saved: " + result.message, Severity::Error, checkOutMessageMs);
    co_return std::nullopt;
}

QCoro::Task<> Workday::recordCheckIn(QString employeeId, AttendanceLocalState::Memory before)
{
    const std::optional<AttendanceResult> stored = co_await guarded(this, record(employeeId, timeIn, before));
    if (!stored)
        co_return;
    // Only a stored result with a timestamp starts the check-out wait; without one the earlier
    // value is kept.
    if (stored->timestamp)
        m_lastCheckInTime = stored->timestamp;
    co_await tapStored(timeIn, stored);
}

QCoro::Task<> Workday::recordCheckOut(QString employeeId, AttendanceLocalState::Memory before)
{
    const std::optional<AttendanceResult> stored =
        co_await guarded(this, record(employeeId, timeOut, before));
    if (!stored)
        co_return;
    // The check-out ends both the check-in's wait and the session before the view reloads.
    m_lastCheckInTime.reset();
    m_services.session.close();
    co_await guarded(this, tapStored(timeOut, stored));
    emit messageRequested(QStringLiteral("Check Out marked. Logging out in 5 seconds..."), Severity::Neutral,
                          checkOutMessageMs);
    // Started only after the reload and the message, so the lock comes after the employee has seen
    // both.
    startLockTimer();
}

QCoro::Task<Workday::LateCheckIn> Workday::sendLateCheckIn(LateArrival arrival, QString reason)
{
    QString error;
    // Counted again from the scheduled time and day with the current time, so the minutes include
    // the time the reason screen was open; an unreadable time returns Failed with the error text.
    const std::optional<Lateness> lateness =
        Lateness::at(arrival.lateness.scheduledTime, arrival.lateness.day, Clock::currentDateTime(), &error);
    if (!lateness)
        co_return LateCheckIn{LateCheckIn::Outcome::Failed, error};
    // Example: 12 minutes late with the reason "Bus" gives "Late by 12 min. Reason: Bus".
    const QString description = u"Late by " + QString::number(lateness->minutes) + u" min. Reason: " + reason;
    const ApiResult<> result =
        co_await guarded(this, m_api.markLateAttendance(arrival.employeeId, description));
    // Only an accepted reply changes the day's memory; the follow-up runs detached, so the screen
    // gets its outcome without waiting for the reload.
    if (result.accepted())
        m_services.background.start(QStringLiteral("Error after the late check-in"),
                                    afterLateCheckIn(arrival.employeeId));
    co_return lateCheckInOf(result);
}

QCoro::Task<> Workday::afterLateCheckIn(QString employeeId)
{
    // Now the day's check-in is on the server: its memory counts from here.
    rememberTap(employeeId, timeIn);
    loadButtonState();
    // No result is passed for a late check-in, so recorded() is not emitted for it (see
    // tapStored).
    co_await tapStored(timeIn, std::nullopt);
}

QCoro::Task<> Workday::tapStored(QString type, std::optional<AttendanceResult> result)
{
    const QString employeeId = this->employeeId();
    // Reloaded before recorded() is emitted, so its listeners find knownTaps() already current.
    co_await guarded(this, m_knownTaps->reloadLocal(employeeId));
    if (result)
        emit recorded(*result);
    if (!m_todayView)
        co_return;
    // Copied because detach may clear m_todayView while the view reloads.
    TodayView *view = m_todayView;
    try {
        co_await view->tapStored(type, result);
    } catch (const OwnerGone &) {
        // The page went while it reloaded: the day goes on without it (the lock after a check-out).
    }
}

QCoro::Task<> Workday::markTimeOut()
{
    // Any state but canCheckIn passes, including checkedInTooRecent; the timing check below then
    // decides.
    if (isProcessing() || m_lockPending || m_buttonState == AttendanceButtonState::canCheckIn)
        co_return;
    // Set only by a check-in recorded here at once; after a late check-in or a new view it is
    // empty and no wait is enforced here.
    if (m_lastCheckInTime) {
        const qint64 elapsed = m_lastCheckInTime->secsTo(Clock::currentDateTime());
        // Example: check-in at 09:00:00, tap at 09:20:30 gives 1230 s; 1230/60 = 20 < 30, so the
        // dialog gets 1800 − 1230 = 570 seconds. At 1799 s, 29 < 30 still waits; at 1800 s it goes
        // on.
        if (elapsed / 60 < checkOutWaitMinutes) {
            emit windowNeeded();
            emit checkOutTooEarly(static_cast<int>(checkOutWaitMinutes * 60 - elapsed));
            co_return;
        }
    }
    SettingsStore &settings = m_services.settings;
    const QString employeeId = this->employeeId();
    m_running = Running::CheckOut;
    // Shown as checked out before the request; a failed record restores the memory and finishTap's
    // reload brings the earlier state back.
    setButtonState(AttendanceButtonState::canCheckIn);
    const AttendanceLocalState::Memory before = AttendanceLocalState::remember(settings, employeeId);
    rememberTap(employeeId, timeOut);
    QCoro::Task<> work = recordCheckOut(employeeId, before);
    co_await finishTap(std::move(work));
}

void Workday::startLockTimer()
{
    // Set before any old timer is dropped; stopLockTimer leaves the flag alone, so a restart
    // replaces the timer and keeps the lock pending.
    m_lockPending = true;
    stopLockTimer();
    m_lockTimer = new QTimer(this);
    m_lockTimer->setObjectName(QStringLiteral("lockTimer"));
    m_lockTimer->setSingleShot(true);
    // The flag stays true after the signal; attach clears it.
    connect(m_lockTimer, &QTimer::timeout, this, &Workday::lockRequested);
    m_lockTimer->start(m_services.timings.lockAfterCheckOut);
}

void Workday::stopLockTimer()
{
    // Later: this may run from the timer's own signal.
    if (m_lockTimer) {
        m_lockTimer->stop();
        m_lockTimer->deleteLater();
        m_lockTimer = nullptr;
    }
}

void Workday::showError(const QString &error)
{
    emit messageRequested(u"Error: " + error, Severity::Error, messageMs);
}
