/*
 * Turns a snapshot of the day's facts into what the tray shows: a state for the icon, the tooltip,
 * the one tap that applies with its label and whether it may be made, and whether a sync is
 * offered. DayGlance::of derives every field from Facts alone, so equal facts give equal glances.
 */
#include "workday/dayglance.h"

#include "core/datetimeformat.h"

#include <QStringList>

namespace {
// "6 h 12 min", "12 min"
QString duration(qint64 minutes)
{
    // A negative span shows as 0 min, and 372 minutes gives 6 h 12 min.
    minutes = std::max<qint64>(minutes, 0);
    const QString rest = QString::number(minutes % 60) + u" min";
    return minutes < 60 ? rest : QString::number(minutes / 60) + u" h " + rest;
}

QString dayInWords(const DayGlance::Facts &facts)
{
    if (!facts.signedIn)
        return QStringLiteral("Not signed in");
    const auto &last = facts.lastTapToday;
    if (last && last->moment && last->type == u"time_in") {
        // Counts from the start of the open check-in, so a second check-in at 13:00 after one at
        // 09:00 still counts from 09:00; the minutes are truncated by the integer division by
        // 60000.
        const QDateTime since = facts.checkedInSince.value_or(*last->moment);
        return u"Checked in since " + DateTimeFormat::format(since, u"HH:mm") + u" · " +
               duration(since.msecsTo(facts.now) / 60000) + u" so far";
    }
    if (last && last->moment && last->type == u"time_out")
        return u"Checked out at " + DateTimeFormat::format(*last->moment, u"HH:mm");
    return QStringLiteral("Not checked in today");
}

QString labelOfTap(const DayGlance::Facts &facts, DayGlance::Tap tap, bool *enabled)
{
    const QString name =
        tap == DayGlance::Tap::CheckIn ? QStringLiteral("Check In") : QStringLiteral("Check Out");
    *enabled = false;
    if (!facts.signedIn)
        return name + u" (not signed in)";
    if (!facts.unlocked)
        return name + u" (locked)";
    if (facts.running == Workday::Running::CheckIn)
        return QStringLiteral("Checking In...");
    if (facts.running == Workday::Running::CheckOut)
        return QStringLiteral("Checking Out...");
    if (facts.lockPending)
        return name + u" (locking)";
    *enabled = true;
    return name;
}
} // namespace

DayGlance DayGlance::of(const Facts &facts)
{
    DayGlance glance;
    const bool checkedIn = facts.signedIn && facts.lastTapToday && facts.lastTapToday->type == u"time_in";
    // Records waiting to be sent outrank the check-in state for the icon.
    glance.state = facts.waiting > 0 ? State::Waiting : checkedIn ? State::CheckedIn : State::NotCheckedIn;
    QStringList lines{QStringLiteral("Vorlane"), dayInWords(facts)};
    if (facts.waiting > 0)
        lines.append(waitingText(facts.waiting));
    glance.toolTip = lines.join(u'\n');
    // Any buttons state other than canCheckIn offers Check Out.
    glance.tap = facts.buttons == AttendanceButtonState::canCheckIn ? Tap::CheckIn : Tap::CheckOut;
    glance.tapLabel = labelOfTap(facts, glance.tap, &glance.tapEnabled);
    glance.offersSync = facts.waiting > 0;
    return glance;
}

QString DayGlance::waitingText(int count)
{
    return QString::number(count) + (count == 1 ? u" attendance record waiting to be sent"
                                                : u" attendance records waiting to be sent");
}
