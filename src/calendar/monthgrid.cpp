#include "calendar/monthgrid.h"

#include "core/datetimeformat.h"

MonthLayout MonthLayout::of(QDate month)
{
    MonthLayout layout;
    layout.first = QDate(month.year(), month.month(), 1);
    layout.offset = layout.first.dayOfWeek() % 7; // Qt counts Monday 1 ... Sunday 7
    layout.length = layout.first.daysInMonth();
    layout.rows = (layout.offset + layout.length + 6) / 7;
    return layout;
}

QDate MonthLayout::dayOfCell(int cell) const
{
    const int day = cell + 1 - offset;
    return day < 1 || day > length ? QDate() : first.addDays(day - 1);
}

DayCell DayCell::describe(const DayFacts &f)
{
    DayCell cell;
    const bool present = f.status == u"Present";
    if (f.selected)
        cell.background = 0xFFC68EFD;
    else if (f.leaveDay)
        cell.background = 0xFFCBC9DA;
    else if (f.scheduleDayOff && !present)
        cell.background = 0x99009688;
    else if (f.alternateOff)
        cell.background = 0x99FFDBDB;
    else if (f.weeklyOff && !present)
        cell.background = f.weekdayWorked ? 0x994CAF50 : 0xFFFFDBDB;
    else if (f.alternateWorkingDate && !f.status.isEmpty())
        cell.background = present ? 0x994CAF50 : 0x99F44336;
    else if (f.missingCheckOut)
        cell.background = 0x99FFEB3B;
    else if (present)
        cell.background = 0x994CAF50;
    else if (f.status == u"Absent" && !f.future)
        cell.background = 0x99F44336;
    cell.todayTint = f.today && !f.selected && cell.background == 0;
    cell.todayBorder = f.today && !f.selected;
    cell.number = f.selected ? Number::Selected : f.today ? Number::Today : Number::Plain;

    if (f.leaveDay) {
        cell.markers.append({QStringLiteral("event_busy"), 0xCC5EABD6});
        return cell;
    }
    if (f.scheduleDayOff)
        cell.markers.append({QStringLiteral("beach_access"), 0xFF00695C});
    if (f.alternateOff)
        cell.markers.append({QStringLiteral("swap_horiz"), 0xFFAD1457});
    if (f.weeklyOff && !f.alternateOff)
        cell.markers.append({QStringLiteral("weekend"), 0xFFFFDBDB});
    if (f.alternateWorkingDate)
        cell.markers.append({QStringLiteral("work_outline"), f.status.isEmpty() ? 0u
                                                             : present          ? 0xFF388E3Cu
                                                                                : 0xFFD32F2Fu});
    if (present && f.scheduleDayOff)
        cell.markers.append({QStringLiteral("check_circle"), 0xFF388E3C});
    if (f.missingCheckOut)
        cell.markers.append({QStringLiteral("warning_amber"), 0xFFFF8F00});
    return cell;
}

QString accessibleDayName(const DayFacts &facts)
{
    const QString date = DateTimeFormat::format(facts.day, u"d MMMM yyyy");
    QString status = derivedStatus(facts);
    if (facts.missingCheckOut && status == u"Absent")
        status = QStringLiteral("Missing check-out");
    return status.isEmpty() ? date : date + u", " + status;
}
