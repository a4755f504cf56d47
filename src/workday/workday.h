#pragma once

#include "attendance/attendanceapi.h"
#include "attendance/attendancelocalstate.h"
#include "attendance/attendanceresult.h"
#include "core/severity.h"
#include "workday/lateness.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

struct AppServices;
class KnownTaps;
class QTimer;
class TodayView;

// The signed-in employee's check-in and check-out, whoever asks for them (the calendar page's
// buttons, the late reason screen): the day's tap state and its memory in the settings, the
// cooldown, the shift start and lateness, the choice between asking for a reason and recording
// at once, the recording through the attendance manager, the late check-in, and the lock screen
// that follows a check-out. The employee is whoever the settings name as signed in. One lives as
// long as the window, so the tray taps through the same rules as the page's buttons.
//
// A view answers through two seams, both optional: the late reason opener (a GUI opens the
// screen and finishes once it has closed; without one a late check-in is recorded at once) and
// the TodayView (the day's entries and their reload).
class Workday : public QObject
{
    Q_OBJECT

public:
    enum class Running { Nothing, CheckIn, CheckOut };
    // Opens the late reason screen for the arrival and finishes when it has closed.
    using LateReasonOpener = std::function<QCoro::Task<>(LateArrival)>;

    // How a late check-in went: accepted, refused with the server's message, answered with
    // another status, or failed on the way (detail: the error).
    struct LateCheckIn
    {
        enum class Outcome { Accepted, Refused, HttpError, Failed };
        Outcome outcome = Outcome::Failed;
        QString detail;
    };

    static constexpr int checkOutWaitMinutes = 30;

    explicit Workday(AppServices &services, QObject *parent = nullptr);

    void setLateReasonOpener(LateReasonOpener opener) { m_lateReasonOpener = std::move(opener); }
    // A view that shows the day (the calendar page) takes the taps over; not owned. What belonged
    // to the view before (the last check-in recorded here, a lock on its way) is forgotten.
    void attach(TodayView *view);
    // The view goes, and with it the late reason opener its screen set: no lock follows any
    // more, and taps wait for the next view. Nothing when another view has taken over.
    void detach(const TodayView *view);
    // A view shows the day: the employee is signed in and unlocked.
    bool hasView() const { return m_todayView != nullptr; }

    // Empty while nobody is signed in.
    QString employeeId() const;
    // The employee's taps as known here, the ones not sent yet included; read again after a tap.
    KnownTaps &knownTaps() const { return *m_knownTaps; }
    // Today's last tap, from the day's tap memory; nothing while nobody is signed in.
    std::optional<AttendanceLocalState::LastTap> lastTapToday() const;
    AttendanceButtonState buttonState() const { return m_buttonState; }
    Running running() const { return m_running; }
    bool isProcessing() const { return m_running != Running::Nothing; }
    // A check-out was recorded and the lock screen is on its way: nothing more is tapped.
    bool isLockPending() const { return m_lockPending; }
    // The last check-in recorded here at once (a late one does not count): a check-out within
    // 30 minutes of it waits.
    std::optional<QDateTime> lastCheckInTime() const { return m_lastCheckInTime; }
    // When a too-recent check-in allows the check-out, so a clock can move the state on.
    std::optional<QDateTime> tooRecentUntil() const { return m_tooRecentUntil; }

    // The state again from the day's tap memory.
    void loadButtonState();

    QCoro::Task<> markTimeIn();
    QCoro::Task<> markTimeOut();
    // markTimeIn() / markTimeOut() without a waiter.
    void checkIn();
    void checkOut();

    // Sends the late check-in with its reason, the minutes late counted now. Once the server took
    // it, the day's memory says so and the view reloads, without being waited for.
    QCoro::Task<LateCheckIn> sendLateCheckIn(LateArrival arrival, QString reason);

signals:
    // The button state, the tap running or the pending lock changed.
    void changed();
    void messageRequested(const QString &text, Severity severity, int durationMs);
    // A check-out within 30 minutes of the check-in: the waiting dialog, with the seconds left.
    void checkOutTooEarly(int remainingSeconds);
    // A while after a recorded check-out: the lock screen.
    void lockRequested();
    // The tap goes on in front of the employee (the late reason screen, the early check-out
    // dialog): whatever shows the day should come into sight.
    void windowNeeded();
    // A tap went into the local table (and maybe to the server): how it went.
    void recorded(const AttendanceResult &result);

private:
    void setButtonState(AttendanceButtonState state);
    void setRunning(Running running);
    void rememberTap(const QString &employeeId, const QString &type);
    // Waits for a tap's work, shows what it throws, then ends the tap.
    QCoro::Task<> finishTap(QCoro::Task<> work);
    // Through the manager; not stored: the memory put back, the employee told, nothing returned.
    QCoro::Task<std::optional<AttendanceResult>> record(QString employeeId, QString type,
                                                        AttendanceLocalState::Memory before);
    QCoro::Task<> recordCheckIn(QString employeeId, AttendanceLocalState::Memory before);
    QCoro::Task<> recordCheckOut(QString employeeId, AttendanceLocalState::Memory before);
    QCoro::Task<> askForReason(LateArrival arrival, AttendanceLocalState::Memory before);
    QCoro::Task<> afterLateCheckIn(QString employeeId);
    QCoro::Task<> tapStored(QString type, std::optional<AttendanceResult> result);
    void startLockTimer();
    void stopLockTimer();
    void showError(const QString &error);

    AppServices &m_services;
    const AttendanceApi &m_api;
    LateReasonOpener m_lateReasonOpener;
    TodayView *m_todayView = nullptr;
    KnownTaps *m_knownTaps;
    AttendanceButtonState m_buttonState = AttendanceButtonState::canCheckIn;
    std::optional<QDateTime> m_tooRecentUntil;
    Running m_running = Running::Nothing;
    bool m_lockPending = false;
    QPointer<QTimer> m_lockTimer;
    std::optional<QDateTime> m_lastCheckInTime;
};
