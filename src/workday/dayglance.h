#pragma once

#include "attendance/attendancelocalstate.h"
#include "workday/workday.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The working day at a glance, as the tray shows it: its state (for the icon), the state in
// words (the tooltip), the one tap that applies now with why it cannot be made, and whether
// records wait to be sent.
struct DayGlance
{
    enum class State { NotCheckedIn, CheckedIn, Waiting };
    enum class Tap { CheckIn, CheckOut };

    struct Facts
    {
        QDateTime now;
        bool signedIn = false; // an employee is known
        bool unlocked = false; // the day is shown (the calendar page is open)
        AttendanceButtonState buttons = AttendanceButtonState::canCheckIn;
        Workday::Running running = Workday::Running::Nothing;
        bool lockPending = false;
        std::optional<AttendanceLocalState::LastTap> lastTapToday;
        // When the open check-in began as the known taps tell (a second check-in keeps the
        // first's time); the last tap's moment when they are not read yet.
        std::optional<QDateTime> checkedInSince;
        // The signed-in employee's records not yet sent.
        int waiting = 0;
    };

    State state = State::NotCheckedIn;
    QString toolTip;
    Tap tap = Tap::CheckIn;
    QString tapLabel;
    bool tapEnabled = false;
    bool offersSync = false;

    static DayGlance of(const Facts &facts);
    // "2 attendance records waiting to be sent"
    static QString waitingText(int count);

    friend bool operator==(const DayGlance &, const DayGlance &) = default;
};
