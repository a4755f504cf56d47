/*
 * Turns a day's facts and derived status into what the day details card and today's attendance
 * table show. forSelectedDay reads the selected day's DayFacts through DayFactsReader and derives
 * its status with derivedStatus. From that status it picks the pill with pillFor and the note
 * lines with notesFor, and adds the day's time records. TodayTableRow::forEntries makes one table
 * row per entry of today.
 */
#include "calendar/daydetails.h"

#include "calendar/calendarpagestate.h"
#include "core/datetimeformat.h"

// The first match wins, so "Present (Alternate Working Day)" gives Present and the absent form
// gives Absent before the alternate-off test. The weekly-off flag only decides when no status text
// matched, e.g. an empty status on a weekend.
DayState DayDetails::pillFor(const QString &status, bool weeklyOff)
{
    if (status == u"Annual Leave")
        return DayState::Leave;
    if (status == u"Present" || status.contains(u"Present (Alternate"))
        return DayState::Present;
    if (status == u"Absent" || status.contains(u"Absent (Alternate"))
        return DayState::Absent;
    if (status.contains(u"Alternate Off"))
        return DayState::AlternateOff;
    if (status.contains(u"Working (Alternate Day)"))
        return DayState::Present;
    if (weeklyOff)
        return DayState::WeeklyOff;
    return DayState::None;
}

QList<DayDetails::Note> DayDetails::notesFor(const DayFacts &f, const QString &status)
{
    QList<DayDetails::Note> notes;
    const bool leave = !f.leaveText.isEmpty();
    // A leave day shows its leave note and nothing else.
    if (leave) {
        notes.append({u"Annual Leave: " + f.leaveText, QStringLiteral("event_busy"), DayState::Leave});
        return notes;
    }
    const Note working{QStringLiteral("Working as Alternate Day"), QStringLiteral("work"), DayState::Present};
    // An alternate working day with no verdict yet, a future or unknown day, gets the plain
    // working note. With a status it counts as present only for the exact text derivedStatus gives
    // a present day.
    if (f.alternateWorkingDate && status.isEmpty()) {
        notes.append(working); // that the day is worked, without a verdict
    } else if (f.alternateWorkingDate) {
        const bool present = status == u"Present (Alternate Working Day)";
        notes.append({present ? QStringLiteral("Working as Alternate Day - Present")
                              : QStringLiteral("Working as Alternate Day - Absent"),
                      QStringLiteral("work_outline"), present ? DayState::Present : DayState::Absent});
    }
    if (!f.alternateOffText.isEmpty() && !f.alternateWorkingDate)
        notes.append(
            {u"Alternate Off: " + f.alternateOffText, QStringLiteral("swap_horiz"), DayState::AlternateOff});
    if (!f.scheduleText.isEmpty() && f.scheduleDayOff)
        notes.append({u"Holiday: " + f.scheduleText, QStringLiteral("beach_access"), DayState::Holiday});
    const bool weeklyOff = !f.weeklyOffText.isEmpty();
    // A weekend day the employee was present on gets no weekend note.
    if (weeklyOff && !f.weekdayWorked && status != u"Present")
        notes.append({u"Weekend Off: " + f.weeklyOffText, QStringLiteral("weekend"), DayState::WeeklyOff});
    // This working note and the one for an alternate working date never both appear, since this
    // one needs alternateWorkingDate false.
    if (weeklyOff && f.weekdayWorked && !f.alternateWorkingDate)
        notes.append(working);
    return notes;
}

DayDetails DayDetails::forSelectedDay(const CalendarPageState &page, const QDateTime &now)
{
    const QDate day = page.selectedDate().date();
    const DayFacts facts = DayFactsReader(page, now).facts(day);
    const bool leave = !facts.leaveText.isEmpty();
    DayDetails details;
    details.dateText = DateTimeFormat::format(day, u"dd MMM yyyy");
    details.status = derivedStatus(facts);
    details.pill = pillFor(details.status, !facts.weeklyOffText.isEmpty());
    // The buttons show only for today and not on a leave day; records are hidden on any leave day.
    details.showButtons = facts.today && !leave;
    details.notes = notesFor(facts, details.status);
    details.showRecords = !leave;
    for (const LogEntry &entry : page.entriesOn(day))
        details.records.append(
            {entry.isCheckIn(), DateTimeFormat::format(entry.timestamp, u"hh:mm:ss a"), entry.isWaiting()});
    return details;
}

QList<TodayTableRow> TodayTableRow::forEntries(const QList<LogEntry> &todaysEntries)
{
    QList<TodayTableRow> rows;
    for (const LogEntry &entry : todaysEntries) {
        const bool in = entry.isCheckIn();
        rows.append({in, in ? QStringLiteral("Check In") : QStringLiteral("Check Out"),
                     entry.formattedTime.value_or(QStringLiteral("-")), false, entry.isWaiting()});
        // An entry without a formatted time shows "-" and its row is drawn muted.
        rows.last().muted = rows.last().value == u"-";
    }
    if (rows.isEmpty())
        rows.append({false, QStringLiteral("No entries"), QStringLiteral("-"), true});
    return rows;
}
