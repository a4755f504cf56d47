/*
 * Turns each server list into a date-to-text map. walk reads the elements in order and stops at
 * the first one that is not an object or whose range dates fail, keeping the days already written.
 * Each reader picks its text, and expand inserts it on every day of the clipped range, so a later
 * element overwrites an earlier one on shared days.
 */
#include "calendar/calendardata.h"

#include "core/datetimeformat.h"

#include <functional>

namespace CalendarData {
namespace {
constexpr int expansionYears = 10;

QString text(const QJsonValue &value)
{
    // Strings pass through, numbers and booleans become text, and anything else (null, object,
    // array, missing) is empty, which the readers take as a reason to skip the element.
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Calls add(day) for every day of the element's range; false (with the error) when a range
// date is missing or does not read.
bool expand(const QJsonObject &element, QDate today, QString *error, const std::function<void(QDate)> &add)
{
    const auto from =
        DateTimeFormat::parseDate(element.value(QStringLiteral("from_date")).toString(), u"yyyy-MM-dd");
    const auto to =
        DateTimeFormat::parseDate(element.value(QStringLiteral("to_date")).toString(), u"yyyy-MM-dd");
    // The error quotes the field that failed, checking from_date first: when both fail to read,
    // from_date is the one quoted.
    if (!from || !to) {
        *error = u"FormatException: Invalid date format: " +
                 element.value(from ? QStringLiteral("to_date") : QStringLiteral("from_date")).toString();
        return false;
    }
    // Clipped to ten years either side of today; a range wholly outside that window gives a first
    // day after the last, so no day is added and the element still counts as read.
    const QDate first = std::max(*from, today.addYears(-expansionYears));
    const QDate last = std::min(*to, today.addYears(expansionYears));
    for (QDate day = first; day <= last; day = day.addDays(1))
        add(day);
    return true;
}

DayMap walk(const QJsonArray &data,
            const std::function<void(const QJsonObject &, QMap<QDate, QString> &, QString *)> &read)
{
    DayMap map;
    for (const QJsonValue &value : data) {
        if (!value.isObject()) {
            // A non-object stops the walk just as an unreadable range does, keeping what earlier
            // elements wrote.
            map.error = QStringLiteral("FormatException: an element is not an object");
            break;
        }
        read(value.toObject(), map.days, &map.error);
        if (!map.error.isEmpty())
            break;
    }
    return map;
}
} // namespace

DayMap schedules(const QJsonArray &data, QDate today)
{
    return walk(data, [today](const QJsonObject &element, QMap<QDate, QString> &days, QString *error) {
        const QString description = text(element.value(QStringLiteral("description")));
        // The skip comes before expand, so an element without text is passed over even when its
        // dates do not read.
        if (description.isEmpty())
            return;
        expand(element, today, error, [&](QDate day) { days.insert(day, description); });
    });
}

DayMap offDays(const QJsonArray &data, QDate today)
{
    return walk(data, [today](const QJsonObject &element, QMap<QDate, QString> &days, QString *error) {
        const QString dayOff = text(element.value(QStringLiteral("day_off")));
        if (dayOff.isEmpty())
            return;
        const QString wanted = dayOff.toLower();
        expand(element, today, error, [&](QDate day) {
            // Weekday names come from the "EEEE" format and are compared in lower case, so an
            // element with "friday" marks each Friday of its range as "friday Off".
            if (DateTimeFormat::format(day, u"EEEE").toLower() == wanted)
                days.insert(day, dayOff + u" Off");
        });
    });
}

DayMap alternateOffDays(const QJsonArray &data, QDate today)
{
    return walk(data, [today](const QJsonObject &element, QMap<QDate, QString> &days, QString *error) {
        const QString worked = text(element.value(QStringLiteral("alternate_Date")));
        if (worked.isEmpty())
            return;
        expand(element, today, error, [&](QDate day) { days.insert(day, worked); });
    });
}

DayMap annualLeaveDays(const QJsonArray &data, QDate today)
{
    return walk(data, [today](const QJsonObject &element, QMap<QDate, QString> &days, QString *error) {
        // Any status other than "approved" in any case, a missing one included, drops the element.
        if (text(element.value(QStringLiteral("final_status"))).toLower() != u"approved")
            return;
        QString description = text(element.value(QStringLiteral("description")));
        if (description.isEmpty())
            description = QStringLiteral("Annual Leave");
        expand(element, today, error, [&](QDate day) { days.insert(day, description); });
    });
}

int wholeNumber(const QJsonValue &value)
{
    // Missing, null and text that is not an integer all read as 0; the number 12.5 reads as 0 too,
    // because its text "12.5" fails toInt.
    if (value.isUndefined() || value.isNull())
        return 0;
    bool ok = false;
    const int number = text(value).toInt(&ok);
    return ok ? number : 0;
}

DayMap ofList(CalendarApi::List list, const QJsonArray &data, QDate today)
{
    switch (list) {
    case CalendarApi::List::Schedules:
        return schedules(data, today);
    case CalendarApi::List::OffDays:
        return offDays(data, today);
    case CalendarApi::List::AlternateOff:
        return alternateOffDays(data, today);
    case CalendarApi::List::AnnualLeave:
    case CalendarApi::List::LeaveBalance:
        // LeaveBalance and any value outside the switch fall through to the annual leave reader.
        break;
    }
    return annualLeaveDays(data, today);
}

Balance balance(const QJsonObject &first)
{
    return {wholeNumber(first.value(QStringLiteral("total_annual_leave"))),
            wholeNumber(first.value(QStringLiteral("remaining_annual_leave")))};
}

} // namespace CalendarData
