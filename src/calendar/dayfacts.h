#pragma once

#include "workday/logentry.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>

class CalendarPageState;

// What the page knows of one day, as the grid, the day details and the screen reader use it.
struct DayFacts
{
    QDate day;
    bool today = false;
    bool selected = false;
    bool future = false;
    bool leaveDay = false;
    bool scheduleDayOff = false; // the schedule text holds "holiday" or "off"
    bool weeklyOff = false;
    bool alternateOff = false;
    bool alternateWorkingDate = false; // some alternate off names this day as the day worked
    bool weekdayWorked = false;        // some alternate off names this day's weekday
    bool missingCheckOut = false;      // a day before today whose last entry is a check-in
    // "" for a future day and for a day without a record while a list did not load; today
    // with a check-in "Present"; a day with taps the server does not list yet by its entries;
    // else the day record's, or "Absent".
    QString status;
    QString scheduleText;
    QString weeklyOffText;
    QString alternateOffText;
    QString leaveText;
};

// The calendar's lists of days, as the server's lists expand them: schedule texts, weekly off
// days, alternate off days (to the day worked instead) and approved leave.
struct CalendarLists
{
    const QMap<QDate, QString> &schedules;
    const QMap<QDate, QString> &dayOffs;
    const QMap<QDate, QString> &alternateOffDays;
    const QMap<QDate, QString> &annualLeaveDays;
};

// What the lists alone say of a day: the list fields of its facts. The alternate-off values
// are looked through once here, not once per day. The maps must outlive the reader.
class CalendarListsReader
{
public:
    explicit CalendarListsReader(const CalendarLists &lists);
    // Fills the list fields of the facts of facts.day.
    void fill(DayFacts &facts) const;

private:
    CalendarLists m_lists;
    QSet<QDate> m_alternateWorkingDates;
    QList<QString> m_alternateValuesLower;
};

// Reads the facts of any day from the page's maps.
class DayFactsReader
{
public:
    DayFactsReader(const CalendarPageState &page, const QDateTime &now);
    DayFacts facts(QDate day) const;

private:
    const CalendarPageState &m_page;
    QDateTime m_now;
    CalendarListsReader m_lists;
};

// The day's status as the day details show it: leave, alternate working day, present, alternate
// off, weekly off, a past holiday's description, in that order. A day without a verdict (status
// "") gets none from being an alternate working day either.
QString derivedStatus(const DayFacts &facts);
