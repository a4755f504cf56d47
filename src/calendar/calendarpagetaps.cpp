// The calendar page's side of check-in and check-out (the Workday does them), and its own sync
// step.
#include "account/appservices.h"
#include "attendance/networkawareattendancemanager.h"
#include "calendar/calendarpagestate.h"
#include "core/backgroundwork.h"
#include "core/guardedawait.h"
#include "workday/knowntaps.h"

namespace {
// The type text that marks a check-out tap, compared in tapStored.
const QString timeOut = QStringLiteral("time_out");
} // namespace

void CalendarPageState::connectWorkday()
{
    Workday *workday = m_workday;
    // The Workday's signals are wired so that known-tap changes redraw the entries, Workday
    // changes redraw the buttons, messages and lock requests pass straight through, and a
    // check-out that comes too early opens the countdown dialog.
    workday->attach(this);
    connect(&workday->knownTaps(), &KnownTaps::changed, this, &CalendarPageState::knownTapsChanged);
    connect(workday, &Workday::changed, this, &CalendarPageState::buttonsChanged);
    connect(workday, &Workday::messageRequested, this, &CalendarPageState::messageRequested);
    connect(workday, &Workday::lockRequested, this, &CalendarPageState::lockScreenRequested);
    connect(workday, &Workday::checkOutTooEarly, this, [this](int remainingSeconds) {
        // The dialog texts are taken anew at each request.
        emit timeOutDialogRequested(TimeOutDialogTexts::draw(), remainingSeconds);
    });
}

void CalendarPageState::loadButtonState()
{
    m_workday->loadButtonState();
}

void CalendarPageState::checkIn()
{
    m_workday->checkIn();
}

void CalendarPageState::checkOut()
{
    m_workday->checkOut();
}

bool CalendarPageState::hasCheckIn(QDate day) const
{
    // entriesOn includes local taps the server does not list yet, so a check-in that is waiting to
    // be sent counts.
    const QList<LogEntry> entries = entriesOn(day);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const LogEntry &entry) { return entry.isCheckIn(); });
}

QCoro::Task<> CalendarPageState::tapStored(QString type, std::optional<AttendanceResult> result)
{
    // Raising the generation before the reloads makes any log reply requested earlier count as
    // stale in isStaleLogsReply, so it cannot overwrite the new tap.
    ++m_logsGeneration;
    co_await guarded(this, loadLocalAttendanceData());
    co_await guarded(this, fetchTbleAttendanceData());
    // A notification is shown only when a sync result came with the tap.
    if (result)
        emit syncNotificationRequested(*result);
    // After a check-out the lock screen follows: nothing more to load.
    if (type == timeOut)
        co_return;
    // The server list is fetched only when the device is connected. Offline, the two local reloads
    // above are all that runs.
    const bool connected = co_await guarded(this, m_services.attendance.isConnected());
    if (connected)
        m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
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
    // The overlay is hidden first, and then the check-out runs.
    setShowTimeOutConfirmation(false);
    checkOut();
}

QCoro::Task<> CalendarPageState::syncPendingRecords()
{
    const AttendanceResult result = co_await guarded(this, m_services.attendance.syncPendingRecords());
    // If syncedCount is absent or zero, nothing was sent, so nothing is reloaded and no
    // notification is shown.
    if (result.syncedCount.value_or(0) <= 0)
        co_return;
    refreshKnownTaps();
    ++m_logsGeneration;
    // The fetches are awaited one after the other, so the reconcile below reads today's server
    // list after both fetches have been applied.
    co_await guarded(this, fetchAttendanceData());
    co_await guarded(this, fetchTbleAttendanceData());
    reconcileTapStateWithToday();
    emit syncNotificationRequested(result);
}

void CalendarPageState::recordsSynced(const AttendanceResult &result)
{
    // This uses the same gate as syncPendingRecords. Here the fetches run in the background
    // without being awaited, so there is no reconcile or notification.
    if (result.syncedCount.value_or(0) <= 0)
        return;
    // What the server now holds shows without a new tap.
    refreshKnownTaps();
    ++m_logsGeneration;
    m_services.background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
    m_services.background.start(QStringLiteral("Error fetching tble attendance data"),
                                fetchTbleAttendanceData());
}
