#pragma once

#include "calendar/dayfacts.h"
#include "calendar/daystate.h"
#include "workday/logentry.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class CalendarPageState;

// What the day details card shows for the selected day.
struct DayDetails
{
    // How a tap still in the local table is named, in both lists.
    static inline const QString waitingToBeSent = QStringLiteral("waiting to be sent");
    static inline const QString waitingExplained =
        QStringLiteral("Waiting to be sent: saved on this computer, it goes to the server once it can "
                       "be reached.");

    struct TimeRecord
    {
        bool checkIn = false;
        QString time;         // "hh:mm:ss a"
        bool waiting = false; // in the local table, not sent yet
    };
    struct Note
    {
        QString text;
        QString icon; // Material icon name
        DayState state = DayState::None;
    };

    QString dateText; // "dd MMM yyyy"
    QString status;
    DayState pill = DayState::None;
    bool showButtons = false;
    QList<Note> notes;
    bool showRecords = true;   // not on a leave day
    QList<TimeRecord> records; // oldest first; empty: "No time entries for this date"

    static DayDetails forSelectedDay(const CalendarPageState &page, const QDateTime &now);
    static DayState pillFor(const QString &status, bool weeklyOff);
    // The note lines of a day, in their order, for its derived status.
    static QList<Note> notesFor(const DayFacts &facts, const QString &status);
};

// One row of today's attendance table.
struct TodayTableRow
{
    bool checkIn = false;
    QString label;
    QString value;
    bool muted = false;   // the "-" row: grey dot, label and value
    bool waiting = false; // in the local table, not sent yet

    // Every entry of today, oldest first; one "No entries" row when there is none.
    static QList<TodayTableRow> forEntries(const QList<LogEntry> &todaysEntries);
};
