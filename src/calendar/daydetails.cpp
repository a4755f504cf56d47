#include "calendar/daydetails.h"

#include "calendar/calendarpagestate.h"
#include "core/datetimeformat.h"

DayDetails::Pill DayDetails::pillFor(const QString &status, bool weeklyOff)
{
    if (status == u"Annual Leave")
        return {0xFF5EABD6, 0xFFCBC9DA};
    if (status == u"Present" || status.contains(u"Present (Alternate"))
        return {0xFF388E3C, 0x334CAF50};
    if (status == u"Absent" || status.contains(u"Absent (Alternate"))
        return {0xFFD32F2F, 0x33F44336};
    if (status.contains(u"Alternate Off"))
        return {0xFFC2185B, 0x33E91E63};
    if (status.contains(u"Working (Alternate Day)"))
        return {0xFF388E3C, 0x334CAF50};
    if (weeklyOff)
        return {0xFFD32F2F, 0xFFF5D8F0};
    return {0xFFFFA000, 0x99EDEBFF};
}

QList<DayDetails::Note> DayDetails::notesFor(const DayFacts &f, const QString &status)
{
    QList<DayDetails::Note> notes;
    const bool leave = !f.leaveText.isEmpty();
    if (leave) {
        notes.append({u"Annual Leave: " + f.leaveText, QStringLiteral("event_busy"), 0xFFEDEBFF, 0xFFBBAAFF,
                      0xFF5EABD6, 0xFF5EABD6});
        return notes;
    }
    const Note working{QStringLiteral("Working as Alternate Day"),
                       QStringLiteral("work"),
                       0x334CAF50,
                       0x4D4CAF50,
                       0xFF43A047,
                       0xFF388E3C};
    if (f.alternateWorkingDate && status.isEmpty()) {
        notes.append(working); // that the day is worked, without a verdict
    } else if (f.alternateWorkingDate) {
        const bool present = status == u"Present (Alternate Working Day)";
        notes.append({present ? QStringLiteral("Working as Alternate Day - Present")
                              : QStringLiteral("Working as Alternate Day - Absent"),
                      QStringLiteral("work_outline"), present ? 0x334CAF50u : 0x33F44336u,
                      present ? 0x4D4CAF50u : 0x4DF44336u, present ? 0xFF43A047u : 0xFFE53935u,
                      present ? 0xFF388E3Cu : 0xFFD32F2Fu});
    }
    if (!f.alternateOffText.isEmpty() && !f.alternateWorkingDate)
        notes.append({u"Alternate Off: " + f.alternateOffText, QStringLiteral("swap_horiz"), 0x33E91E63,
                      0x4DE91E63, 0xFFD81B60, 0xFFC2185B});
    if (!f.scheduleText.isEmpty() && f.scheduleDayOff)
        notes.append({u"Holiday: " + f.scheduleText, QStringLiteral("beach_access"), 0x33009688, 0x4D009688,
                      0xFF00897B, 0xFF00796B});
    const bool weeklyOff = !f.weeklyOffText.isEmpty();
    if (weeklyOff && !f.weekdayWorked && status != u"Present")
        notes.append({u"Weekend Off: " + f.weeklyOffText, QStringLiteral("weekend"), 0xFFFFDBDB, 0x4DF44336,
                      0xFFE53935, 0xFFD32F2F});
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
        rows.append({in ? 0xFF10B981 : 0xFFEF4444,
                     in ? QStringLiteral("Check In") : QStringLiteral("Check Out"),
                     entry.formattedTime.value_or(QStringLiteral("-")), false, entry.isWaiting()});
        rows.last().muted = rows.last().value == u"-";
    }
    if (rows.isEmpty())
        rows.append({0xFFBDBDBD, QStringLiteral("No entries"), QStringLiteral("-"), true});
    return rows;
}
