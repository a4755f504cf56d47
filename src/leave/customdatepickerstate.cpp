/*
 * Holds a month calendar's state: the allowed range, the picked day, and the month on show, which
 * starts at the initial date's month. buildCalendarDays lays that month out in Sunday-first weeks,
 * padded with days of the months around it. look derives each cell's style from the picked day,
 * today, the range and whether the day is in the month shown. selectDate moves the pick only
 * inside the range.
 */
#include "leave/customdatepickerstate.h"

const QStringList CustomDatePickerState::monthNames{
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
    QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
    QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
    QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

const QStringList CustomDatePickerState::weekDays{
    QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
    QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};

CustomDatePickerState::CustomDatePickerState(const QDateTime &initialDate, const QDateTime &firstDate,
                                             const QDateTime &lastDate)
    : m_firstDate(firstDate), m_lastDate(lastDate), m_currentDate(initialDate),
      m_displayMonth(initialDate.date().year(), initialDate.date().month(), 1)
{}

QList<PickerDay> CustomDatePickerState::buildCalendarDays() const
{
    const QDate first = m_displayMonth;
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 makes Sunday 0. A month starting on a
    // Wednesday gets three days of the month before.
    const int lead = first.dayOfWeek() % 7;
    QList<PickerDay> days;
    days.reserve(42);
    for (int i = lead; i > 0; --i)
        days.append({first.addDays(-i), false});
    for (int day = 0; day < first.daysInMonth(); ++day)
        days.append({first.addDays(day), true});
    // Aims at six weeks of cells but drops a week when more than 7 remain. February 2026 starts on
    // a Sunday with 28 days, so 14 remain, 7 trailing days are added, and the grid has 35 cells.
    const qsizetype remaining = 42 - days.size();
    const qsizetype trailing = remaining > 7 ? remaining - 7 : remaining;
    const QDate next = first.addMonths(1);
    for (int day = 0; day < trailing; ++day)
        days.append({next.addDays(day), false});
    return days;
}

bool CustomDatePickerState::isOutOfRange(QDate day) const
{
    const QDateTime start = day.startOfDay();
    // A day is judged by its midnight: a bound with a later time of day leaves that day out as the
    // first day but keeps it as the last.
    return start < m_firstDate || start > m_lastDate;
}

PickerDayLook CustomDatePickerState::look(const PickerDay &day, QDate today) const
{
    PickerDayLook look;
    look.selected = day.date == m_currentDate.date();
    look.today = day.date == today;
    look.outOfRange = isOutOfRange(day.date);
    // Padding days from the months around are never tappable, even when they are within the range.
    look.tappable = day.inShownMonth && !look.outOfRange;
    const bool shownToday = look.today && day.inShownMonth;
    using Fill = PickerDayLook::Fill;
    using Number = PickerDayLook::Number;
    look.fill = look.selected ? Fill::Selected : shownToday ? Fill::Today : Fill::None;
    look.ring = shownToday && !look.selected;
    // Checked in priority order: the picked day wins over out-of-range, then other-month, then
    // today.
    look.number = look.selected       ? Number::Selected
                  : look.outOfRange   ? Number::OutOfRange
                  : !day.inShownMonth ? Number::OtherMonth
                  : look.today        ? Number::Today
                                      : Number::Plain;
    look.bold = look.selected || look.today;
    return look;
}

void CustomDatePickerState::selectDate(QDate day)
{
    if (isOutOfRange(day))
        return;
    // Stored at the start of the day; the month on show stays as it is.
    m_currentDate = day.startOfDay();
}

QString CustomDatePickerState::selectionText() const
{
    const QDate day = m_currentDate.date();
    // Indexed like the grid, Sunday first: Sunday's 7 % 7 gives "Sun", and months are cut to three
    // letters, as in "Wed, Jan 5".
    return weekDays[day.dayOfWeek() % 7] + u", " + monthNames[day.month() - 1].left(3) + u' ' +
           QString::number(day.day());
}

QString CustomDatePickerState::monthTitle() const
{
    return monthNames[m_displayMonth.month() - 1] + u' ' + QString::number(m_displayMonth.year());
}
