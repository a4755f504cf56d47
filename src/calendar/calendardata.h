#pragma once

#include "calendar/calendarapi.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

// The calendar's day maps read from the server's lists. Each element names a range of days,
// both ends included; when two elements cover a day, the later one wins. A range is expanded
// only within ten years either side of today, so an absurd one cannot fill memory.
namespace CalendarData {

struct DayMap
{
    QMap<QDate, QString> days;
    // Set when an element could not be read: the days before it stay.
    QString error;
};

// Days to their schedule text ("description"); elements without one are passed over.
DayMap schedules(const QJsonArray &data, QDate today);
// Days of the range whose English weekday is "day_off" (any case), to "{day_off} Off".
DayMap offDays(const QJsonArray &data, QDate today);
// Days off to the day worked instead ("alternate_Date" as text).
DayMap alternateOffDays(const QJsonArray &data, QDate today);
// Days of approved leave to its description, or "Annual Leave".
DayMap annualLeaveDays(const QJsonArray &data, QDate today);
// The day map of one of the four lists above (the leave balance list reads as leave days).
DayMap ofList(CalendarApi::List list, const QJsonArray &data, QDate today);

struct Balance
{
    int total = 0;
    int remaining = 0;
};
// From the first element of the balance list; a value that is not a whole number reads as 0.
Balance balance(const QJsonObject &first);
int wholeNumber(const QJsonValue &value);

} // namespace CalendarData
