#pragma once

#include "attendance/attendancelocalstate.h"
#include "workday/desktoppreferences.h"
#include "workday/shiftplan.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class SettingsStore;

// A reminder of the shift: at most one of each kind for a day.
struct Reminder
{
    enum class Kind { NotCheckedIn, StillCheckedIn };

    Kind kind = Kind::NotCheckedIn;
    // The shift's day it is about.
    QDate day;
    QString text;

    friend bool operator==(const Reminder &, const Reminder &) = default;
};

// What reminders are decided from, all of it on this computer: the local clock, the employee's
// choices, the kept shift plan, the tap memory and what was shown already. So they work offline.
struct ReminderFacts
{
    QDateTime now;
    // Empty: nobody signed in (never, or gone with "Sign in with different account").
    QString employeeId;
    DesktopPreferences preferences;
    std::optional<ShiftPlan> plan;
    std::optional<AttendanceLocalState::LastTap> lastTapToday;
    std::optional<AttendanceLocalState::LastTap> lastTapYesterday;
    // The days each kind was last shown for (invalid: never).
    QDate notCheckedInShownFor;
    QDate stillCheckedInShownFor;

    static ReminderFacts read(const SettingsStore &settings, const QString &employeeId, const QDateTime &now);
};

namespace ReminderRules {

// "Your shift started at 09:00 and you have not checked in.": from the chosen minutes after the
// start until the workday's length after it, when the day has no tap (a shift that began
// yesterday evening also counts an open check-in of yesterday). "You have been checked in since
// 08:57. Check out before you leave.": once today's open check-in is the workday's length old.
// None on a day the plan shows as off; "not checked in" also none on a day the plan does not
// cover, which may be one.
QList<Reminder> due(const ReminderFacts &facts);

// Marks the reminder as shown for its day, so it does not come again.
bool markShown(SettingsStore &settings, const QString &employeeId, const Reminder &reminder);

} // namespace ReminderRules
