#pragma once

#include "calendar/dayfacts.h"
#include "calendar/daystate.h"

#include <QDate>
#include <QList>
#include <QString>

// Where the days of a month fall in a Sunday-first grid of 7 columns.
struct MonthLayout
{
    QDate first;
    int offset = 0; // blank cells before day 1: Sunday 0 ... Saturday 6
    int length = 0; // days of the month
    int rows = 0;   // 4 to 6

    static MonthLayout of(QDate month);
    int cellCount() const { return rows * 7; }
    // The day a cell shows, or an invalid date for a blank cell.
    QDate dayOfCell(int cell) const;
};

// How one day cell of the calendar page's grid is drawn.
struct DayCell
{
    enum class Number { Plain, Today, Selected };
    struct Marker
    {
        QString icon; // Material icon name
        DayState state = DayState::None;
    };

    DayState background = DayState::None; // None: nothing
    bool todayTint = false;               // the primary colour at 20% instead of the background
    bool todayBorder = false;
    Number number = Number::Plain;
    QList<Marker> markers;

    static DayCell describe(const DayFacts &facts);
};

// "15 March 2025, Present": a day as a screen reader names it.
QString accessibleDayName(const DayFacts &facts);
