/*
 * Reads attendance log entries from JSON and groups, sorts and sums them up. groupByDay parses
 * each element with LogEntry::fromJson, skips the ones that fail, and buckets the rest by their
 * timestamp's date. sortByTimestamp orders such a list, and DayRecord::fromEntries reduces it to
 * in and out times and a status.
 */
#include "calendar/logentry.h"

#include "core/datetimeformat.h"
#include "core/diagnostics.h"

#include <QJsonObject>
#include <algorithm>

std::optional<LogEntry> LogEntry::fromJson(const QJsonObject &object, QString *error)
{
    const QJsonValue stamp = object.value(QStringLiteral("timestamp"));
    const auto moment = DateTimeFormat::parseTimestamp(stamp.toString());
    // A timestamp that is not text, or that parseTimestamp rejects, ends the read; the message
    // quotes the value as text.
    if (!stamp.isString() || !moment) {
        *error = u"Invalid date format: " + stamp.toString();
        return std::nullopt;
    }
    const QJsonValue formatted = object.value(QStringLiteral("formatted_time"));
    // A missing or null formatted_time is allowed and leaves formattedTime empty; any other
    // non-text value rejects the entry.
    if (!formatted.isUndefined() && !formatted.isNull() && !formatted.isString()) {
        *error = QStringLiteral("\"formatted_time\" is not a text");
        return std::nullopt;
    }
    LogEntry entry;
    entry.id = object.value(QStringLiteral("id"));
    entry.employeeId = object.value(QStringLiteral("employee_id"));
    entry.type = object.value(QStringLiteral("type")).toString();
    entry.timestamp = *moment;
    if (formatted.isString())
        entry.formattedTime = formatted.toString();
    return entry;
}

DayRecord DayRecord::fromEntries(const QList<LogEntry> &sortedEntries)
{
    DayRecord record;
    bool checkedIn = false;
    bool checkedOut = false;
    for (const LogEntry &entry : sortedEntries) {
        if (entry.type == QLatin1String("time_in")) {
            // Only the first time_in sets timeIn, while each time_out overwrites timeOut. On
            // sorted entries the record thus runs from the first check-in to the last check-out.
            if (record.timeIn == none)
                record.timeIn = entry.formattedTime.value_or(none);
            checkedIn = true;
        } else if (entry.type == QLatin1String("time_out")) {
            record.timeOut = entry.formattedTime.value_or(none);
            checkedOut = true;
        }
    }
    // Present needs at least one entry of each type; otherwise status keeps DayRecord's default.
    if (checkedIn && checkedOut)
        record.status = QStringLiteral("Present");
    return record;
}

void sortByTimestamp(QList<LogEntry> &entries)
{
    // Stable, so entries with equal timestamps keep their order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LogEntry &a, const LogEntry &b) { return a.timestamp < b.timestamp; });
}

QList<QPair<QDate, QList<LogEntry>>> groupByDay(const QJsonArray &data, const QString &errorPrefix)
{
    QList<QPair<QDate, QList<LogEntry>>> days;
    for (qsizetype i = 0; i < data.size(); ++i) {
        QString error = QStringLiteral("not an object");
        const auto entry = data[i].isObject() ? LogEntry::fromJson(data[i].toObject(), &error) : std::nullopt;
        if (!entry) {
            // One bad entry must not blank the day: it is left out, the rest still shows.
            Diagnostics::print(errorPrefix + QStringLiteral("entry %1 skipped: %2").arg(i).arg(error));
            continue;
        }
        const QDate day = entry->timestamp.date();
        // Days keep the order in which their first entry appears, and each day's entries keep
        // array order.
        auto found = std::find_if(days.begin(), days.end(), [day](const auto &d) { return d.first == day; });
        if (found == days.end())
            days.append({day, {*entry}});
        else
            found->second.append(*entry);
    }
    return days;
}
