/*
 * Lays out a month in a Sunday-first grid of seven columns and decides how each day cell is drawn
 * and read aloud. MonthLayout::of finds the first day, the blank cells before it and the row
 * count, and dayOfCell maps a cell index back to a date. DayCell::describe turns one day's facts
 * into a single background state, today's tint and border, the number style and a list of icon
 * markers. accessibleDayName joins the formatted date with the status from derivedStatus.
 */
#include "calendar/monthgrid.h"

#include "core/datetimeformat.h"

MonthLayout MonthLayout::of(QDate month)
{
    MonthLayout layout;
    layout.first = QDate(month.year(), month.month(), 1);
    // The % 7 turns Sunday into 0, so a month starting on Sunday has no blank cells while one
    // starting on Saturday has 6.
    layout.offset = layout.first.dayOfWeek() % 7; // Qt counts Monday 1 ... Sunday 7
    layout.length = layout.first.daysInMonth();
    // Ceiling division of the used cells by 7: a 31-day month starting on Saturday gives (6 + 31 +
    // 6) / 7 = 6 rows, and a 28-day month starting on Sunday gives (0 + 28 + 6) / 7 = 4.
    layout.rows = (layout.offset + layout.length + 6) / 7;
    return layout;
}

QDate MonthLayout::dayOfCell(int cell) const
{
    // Cells count from 0. With offset 3, cell 3 shows day 1, and cells 0 to 2, or any cell past
    // the last day, give an invalid date.
    const int day = cell + 1 - offset;
    return day < 1 || day > length ? QDate() : first.addDays(day - 1);
}

DayCell DayCell::describe(const DayFacts &f)
{
    DayCell cell;
    const bool present = f.status == u"Present";
    // The first matching case sets the background, so selection hides every other state and leave
    // hides the rest. A scheduled or weekly day off with status Present skips its own case and
    // falls through to the later ones.
    if (f.selected)
        cell.background = DayState::Selected;
    else if (f.leaveDay)
        cell.background = DayState::Leave;
    else if (f.scheduleDayOff && !present)
        cell.background = DayState::Holiday;
    else if (f.alternateOff)
        cell.background = DayState::AlternateOff;
    else if (f.weeklyOff && !present)
        cell.background = f.weekdayWorked ? DayState::Present : DayState::WeeklyOff;
    else if (f.alternateWorkingDate && !f.status.isEmpty())
        cell.background = present ? DayState::Present : DayState::Absent;
    else if (f.missingCheckOut)
        cell.background = DayState::MissingCheckOut;
    else if (present)
        cell.background = DayState::Present;
    else if (f.status == u"Absent" && !f.future)
        cell.background = DayState::Absent;
    // The tint shows only when no state colours the cell, while the border marks today over any
    // background, except on the selected day.
    cell.todayTint = f.today && !f.selected && cell.background == DayState::None;
    cell.todayBorder = f.today && !f.selected;
    cell.number = f.selected ? Number::Selected : f.today ? Number::Today : Number::Plain;

    // A leave day gets only the leave marker: the early return skips every other marker, whatever
    // the other flags say.
    if (f.leaveDay) {
        cell.markers.append({QStringLiteral("event_busy"), DayState::Leave});
        return cell;
    }
    if (f.scheduleDayOff)
        cell.markers.append({QStringLiteral("beach_access"), DayState::Holiday});
    if (f.alternateOff)
        cell.markers.append({QStringLiteral("swap_horiz"), DayState::AlternateOff});
    // An alternate day off already carries the swap marker, so the weekend marker is left out.
    if (f.weeklyOff && !f.alternateOff)
        cell.markers.append({QStringLiteral("weekend"), DayState::WeeklyOff});
    if (f.alternateWorkingDate)
        cell.markers.append({QStringLiteral("work_outline"), f.status.isEmpty() ? DayState::None
                                                             : present          ? DayState::Present
                                                                                : DayState::Absent});
    // A present day that was also a scheduled day off shows a check marker beside the holiday
    // marker.
    if (present && f.scheduleDayOff)
        cell.markers.append({QStringLiteral("check_circle"), DayState::Present});
    if (f.missingCheckOut)
        cell.markers.append({QStringLiteral("warning_amber"), DayState::MissingCheckOut});
    return cell;
}

QString accessibleDayName(const DayFacts &facts)
{
    const QString date = DateTimeFormat::format(facts.day, u"d MMMM yyyy");
    QString status = derivedStatus(facts);
    // For a day whose derived status is Absent but whose check-out is missing, the spoken status
    // is the missing check-out.
    if (facts.missingCheckOut && status == u"Absent")
        status = QStringLiteral("Missing check-out");
    // With no status the name is only the date, such as "15 March 2025"; otherwise the status
    // follows a comma.
    return status.isEmpty() ? date : date + u", " + status;
}
