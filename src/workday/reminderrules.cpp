/*
 * Decides shift reminders from the clock and from facts kept in the settings store.
 * ReminderFacts::read gathers the preferences, the kept plan, the last taps of today and
 * yesterday, and the day each kind was last shown. due runs the not-checked-in rule and then the
 * still-checked-in rule over these facts. markShown stores the reminder's day under a key for the
 * employee and kind. read compares that day later, so each kind comes at most once for a day.
 */
#include "workday/reminderrules.h"

#include "attendance/attendanceapi.h"
#include "attendance/attendancekeys.h"
#include "core/datetimeformat.h"
#include "core/settingsstore.h"
#include "workday/workdaykeys.h"

namespace {
const QString timeIn = QStringLiteral("time_in");

QDate shownFor(const SettingsStore &settings, const QString &key)
{
    // A missing or unreadable stored day gives an invalid date. That matches no real day, so the
    // reminder counts as never shown.
    return DateTimeFormat::parseDate(settings.readString(key).value_or(QString()), u"yyyyMMdd")
        .value_or(QDate());
}

QString clockTime(const QDateTime &moment)
{
    return DateTimeFormat::format(moment, u"HH:mm");
}

std::optional<Reminder> notCheckedIn(const ReminderFacts &facts)
{
    if (!facts.plan)
        return std::nullopt;
    const std::optional<QTime> start = AttendanceApi::parseShiftTime(facts.plan->shiftStart);
    if (!start)
        return std::nullopt;
    const DesktopPreferences &preferences = facts.preferences;
    const QDate today = facts.now.date();
    // Today's shift, or one that began yesterday and still runs past midnight.
    for (const QDate day : {today, today.addDays(-1)}) {
        const QDateTime begins(day, *start);
        if (facts.now < begins.addSecs(qint64(preferences.minutesAfterShiftStart) * 60) ||
            facts.now >= begins.addSecs(qint64(preferences.workdayMinutes) * 60))
            continue;
        // Any tap today counts, whatever its type. For yesterday's shift, a check-in as
        // yesterday's last tap counts as well.
        const bool checkedIn = facts.lastTapToday.has_value() || (day != today && facts.lastTapYesterday &&
                                                                  facts.lastTapYesterday->type == timeIn);
        // The first day whose window holds now decides. When that day is excluded, yesterday is
        // not tried.
        if (checkedIn || !facts.plan->covers(day) || facts.plan->isDayOff(day) ||
            facts.notCheckedInShownFor == day)
            return std::nullopt;
        return Reminder{Reminder::Kind::NotCheckedIn, day,
                        u"Your shift started at " + clockTime(begins) + u" and you have not checked in."};
    }
    return std::nullopt;
}

std::optional<Reminder> stillCheckedIn(const ReminderFacts &facts)
{
    const auto &last = facts.lastTapToday;
    // Only today's last tap is looked at. It must be a check-in with a known moment, so an open
    // check-in from yesterday is not counted here.
    if (!last || last->type != timeIn || !last->moment)
        return std::nullopt;
    const QDate today = facts.now.date();
    if (facts.stillCheckedInShownFor == today || (facts.plan && facts.plan->isDayOff(today)))
        return std::nullopt;
    // With a 480-minute workday and a check-in at 08:57, this is due from 16:57 on.
    if (last->moment->msecsTo(facts.now) < qint64(facts.preferences.workdayMinutes) * 60 * 1000)
        return std::nullopt;
    return Reminder{Reminder::Kind::StillCheckedIn, today,
                    u"You have been checked in since " + clockTime(*last->moment) +
                        u". Check out before you leave."};
}

QString shownKey(const QString &employeeId, Reminder::Kind kind)
{
    return kind == Reminder::Kind::NotCheckedIn ? SettingsKeys::notCheckedInReminderShown(employeeId)
                                                : SettingsKeys::stillCheckedInReminderShown(employeeId);
}
} // namespace

ReminderFacts ReminderFacts::read(const SettingsStore &settings, const QString &employeeId,
                                  const QDateTime &now)
{
    ReminderFacts facts;
    facts.now = now;
    facts.employeeId = employeeId;
    facts.preferences = DesktopPreferences::read(settings);
    // With no employee only now and the preferences are filled, and due then returns nothing.
    if (facts.employeeId.isEmpty())
        return facts;
    const QString &employee = facts.employeeId;
    facts.plan = ShiftPlan::read(settings, employee);
    facts.lastTapToday = AttendanceLocalState::lastTap(settings, employee, now.date());
    facts.lastTapYesterday = AttendanceLocalState::lastTap(settings, employee, now.date().addDays(-1));
    facts.notCheckedInShownFor = shownFor(settings, shownKey(employee, Reminder::Kind::NotCheckedIn));
    facts.stillCheckedInShownFor = shownFor(settings, shownKey(employee, Reminder::Kind::StillCheckedIn));
    return facts;
}

namespace ReminderRules {

QList<Reminder> due(const ReminderFacts &facts)
{
    if (facts.employeeId.isEmpty() || !facts.preferences.remindersEnabled)
        return {};
    QList<Reminder> reminders;
    // The list holds the not-checked-in reminder before the still-checked-in one.
    for (const auto &rule : {notCheckedIn, stillCheckedIn})
        if (const std::optional<Reminder> reminder = rule(facts))
            reminders.append(*reminder);
    return reminders;
}

bool markShown(SettingsStore &settings, const QString &employeeId, const Reminder &reminder)
{
    // Returns the store's result. read parses this text with the yyyyMMdd pattern, so the two must
    // agree.
    return settings.writeString(shownKey(employeeId, reminder.kind), SettingsKeys::dayKeyText(reminder.day));
}

} // namespace ReminderRules
