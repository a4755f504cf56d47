#include "calendar/daydetails.h"

#include "calendar/calendarpagestate.h"
#include "core/datetimeformat.h"

DayDetails::Pill DayDetails::pillFor(const QString &status)
{
    if (status == u"Present" || status.contains(u"Present (Alternate"))
        return {0xFF388E3C, 0x334CAF50};
    if (status == u"Absent" || status.contains(u"Absent (Alternate"))
        return {0xFFD32F2F, 0x33F44336};
    return {0xFFFFA000, 0x99EDEBFF};
}

DayDetails DayDetails::forSelectedDay(const CalendarPageState &page, const QDateTime &now)
{
    const QDateTime selected = page.selectedDate();
    const QDate day = selected.date();
    const bool future = selected > now && day != now.date();
    DayDetails details;
    details.dateText = DateTimeFormat::format(day, u"dd MMM yyyy");
    details.status = future ? QString() : page.attendanceData().value(day).status;
    details.pill = pillFor(details.status);
    details.showButtons = day == now.date();
    QList<LogEntry> entries = page.attendanceLogs().value(day);
    sortByTimestamp(entries);
    for (const LogEntry &entry : entries)
        details.records.append({entry.isCheckIn(), DateTimeFormat::format(entry.timestamp, u"hh:mm:ss a")});
    return details;
}

QList<TodayTableRow> TodayTableRow::forEntries(const QList<LogEntry> &todaysEntries)
{
    QList<TodayTableRow> rows;
    for (const LogEntry &entry : todaysEntries) {
        const bool in = entry.isCheckIn();
        rows.append({in ? 0xFF10B981 : 0xFFEF4444,
                     in ? QStringLiteral("Check In") : QStringLiteral("Check Out"),
                     entry.formattedTime.value_or(QStringLiteral("-")), false});
        rows.last().muted = rows.last().value == u"-";
    }
    if (rows.isEmpty())
        rows.append({0xFFBDBDBD, QStringLiteral("No entries"), QStringLiteral("-"), true});
    return rows;
}
