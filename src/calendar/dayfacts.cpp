/*
 * Works out what is known of one day from the calendar lists and the page's entries.
 * CalendarListsReader indexes the alternate-off values once, then fill sets the list fields of a
 * DayFacts for its day. DayFactsReader adds today, selection, future, the missing check-out flag
 * and the raw status from the page's entries and records. derivedStatus turns those facts into the
 * status text the day details show.
 */
#include "calendar/dayfacts.h"

#include "calendar/calendarpagestate.h"
#include "core/datetimeformat.h"

#include <algorithm>

CalendarListsReader::CalendarListsReader(const CalendarLists &lists) : m_lists(lists)
{
    // A value that parses as a yyyy-MM-dd date marks that date as worked; every value, date or
    // not, is also kept lowercased for the weekday match in fill.
    for (const QString &value : lists.alternateOffDays) {
        if (const auto date = DateTimeFormat::parseDate(value, u"yyyy-MM-dd"))
            m_alternateWorkingDates.insert(*date);
        m_alternateValuesLower.append(value.toLower());
    }
}

void CalendarListsReader::fill(DayFacts &facts) const
{
    const QDate day = facts.day;
    facts.scheduleText = m_lists.schedules.value(day);
    facts.weeklyOffText = m_lists.dayOffs.value(day);
    facts.alternateOffText = m_lists.alternateOffDays.value(day);
    facts.leaveText = m_lists.annualLeaveDays.value(day);
    facts.leaveDay = m_lists.annualLeaveDays.contains(day);
    const QString schedule = facts.scheduleText.toLower();
    // A case-blind substring test, so e.g. "Public Holiday" counts.
    facts.scheduleDayOff = schedule.contains(u"holiday") || schedule.contains(u"off");
    facts.weeklyOff = m_lists.dayOffs.contains(day);
    facts.alternateOff = m_lists.alternateOffDays.contains(day);
    facts.alternateWorkingDate = m_alternateWorkingDates.contains(day);
    const QString weekday = DateTimeFormat::format(day, u"EEEE").toLower();
    // True when any alternate-off value contains this day's lowercased "EEEE" text. A value naming
    // a weekday therefore marks every day of that weekday, not one date.
    facts.weekdayWorked = std::any_of(m_alternateValuesLower.cbegin(), m_alternateValuesLower.cend(),
                                      [&weekday](const QString &value) { return value.contains(weekday); });
}

DayFactsReader::DayFactsReader(const CalendarPageState &page, const QDateTime &now)
    : m_page(page), m_now(now),
      m_lists({page.schedules(), page.dayOffs(), page.alternateOffDays(), page.annualLeaveDays()})
{}

DayFacts DayFactsReader::facts(QDate day) const
{
    DayFacts facts;
    facts.day = day;
    facts.today = day == m_now.date();
    facts.selected = day == m_page.selectedDate().date();
    facts.future = day > m_now.date();
    m_lists.fill(facts);
    const QList<LogEntry> entries = m_page.entriesOn(day);
    // Today's last check-in is a workday in progress, not a missing check-out.
    const bool past = !facts.future && !facts.today;
    // Uses the last entry in the order entriesOn returns them.
    facts.missingCheckOut = past && !entries.isEmpty() && entries.last().isCheckIn();
    const auto record = m_page.attendanceData().constFind(day);
    const bool localTaps = std::ranges::any_of(
        entries, [](const LogEntry &entry) { return entry.source != LogEntry::Source::Server; });
    // In the local-taps branch, DayRecord::fromEntries gives Present only when the entries hold
    // both a time_in and a time_out. A day with only a local check-in therefore does not read
    // Present from that branch.
    if (facts.future)
        facts.status = QString();
    else if (facts.today && std::ranges::any_of(entries, &LogEntry::isCheckIn))
        facts.status = QStringLiteral("Present");
    else if (localTaps) // the server's record of the day does not count them yet
        facts.status = DayRecord::fromEntries(entries).status;
    else if (record != m_page.attendanceData().cend())
        facts.status = record->status;
    else if (m_page.calendarLoadFailed() || !m_page.hasServerList())
        facts.status = QString(); // not known: a list it rests on did not load, or not yet
    else
        facts.status = QStringLiteral("Absent");
    return facts;
}

QString derivedStatus(const DayFacts &facts)
{
    const QString &status = facts.status;
    if (!facts.leaveText.isEmpty())
        return QStringLiteral("Annual Leave");
    if (facts.alternateWorkingDate) {
        if (status.isEmpty())
            return status; // a day to come, or one not known, has no verdict
        return status == u"Present" ? QStringLiteral("Present (Alternate Working Day)")
                                    : QStringLiteral("Absent (Alternate Working Day)");
    }
    // A present verdict on a past or current day wins over alternate-off and weekly-off texts, so
    // a worked weekend reads Present.
    if (!facts.future && status == u"Present")
        return status;
    if (!facts.alternateOffText.isEmpty())
        return QStringLiteral("Alternate Off");
    if (!facts.weeklyOffText.isEmpty())
        return facts.weekdayWorked ? QStringLiteral("Working (Alternate Day)") : facts.weeklyOffText;
    // A schedule text replaces only an Absent verdict: a past day with no entries and schedule
    // text "Holiday" shows "Holiday", not Absent.
    if (!facts.scheduleText.isEmpty() && status == u"Absent")
        return facts.scheduleText;
    return status;
}
