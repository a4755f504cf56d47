/*
 * Keeps one employee's same-day copy of the log entries and the day record in three settings keys:
 * a day stamp, an entries JSON array and a record JSON object. write() always stores the stamp and
 * only the parts it is given, so one part can be refreshed without touching the other. read() and
 * readAnyDay() both go through readDay(), which needs all three keys and checks the stamp's date
 * when a day is wanted. It then decodes the record and the entries; an entry that fails to decode
 * is dropped with a diagnostic while the rest are kept.
 */
#include "calendar/todaycache.h"

#include "calendar/calendarkeys.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/orderedjsonobject.h"
#include "core/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace TodayCache {
namespace {
// Prints one diagnostic line naming the cached part that was dropped, such as "entry 2 (reason)".
void skipped(const QString &what)
{
    Diagnostics::print(u"Error fetching attendance data: cached " + what + u" skipped");
}

// All three members must be JSON strings, so one missing member or a number in any of them rejects
// the whole record instead of leaving a field empty.
std::optional<DayRecord> decodeRecord(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    DayRecord record;
    // Each pair couples a member name with the DayRecord field it fills, so one loop reads all
    // three.
    for (auto [name, field] : {std::pair{"status", &record.status}, std::pair{"timeIn", &record.timeIn},
                               std::pair{"timeOut", &record.timeOut}}) {
        const QJsonValue value = object.value(QLatin1String(name));
        if (!value.isString())
            return std::nullopt;
        *field = value.toString();
    }
    return record;
}

// The cache when it belongs to `wanted` (or to any day without one), decoded.
std::optional<Contents> readDay(const SettingsStore &settings, const QString &employeeId,
                                std::optional<QDate> wanted)
{
    const auto entriesStored = settings.readString(SettingsKeys::todayEntries(employeeId));
    const auto recordStored = settings.readString(SettingsKeys::todayAttendance(employeeId));
    const auto dayStored = settings.readString(SettingsKeys::todayEntriesDate(employeeId));
    // A missing key means there is no cache at all, and no diagnostic is printed.
    if (!entriesStored || !recordStored || !dayStored)
        return std::nullopt;
    const auto day = DateTimeFormat::parseTimestamp(*dayStored);
    // An unparsable stamp, or one for another day than the wanted one, also reads as no cache
    // without a diagnostic; only the date part is compared.
    if (!day || (wanted && day->date() != *wanted))
        return std::nullopt;

    const auto record = decodeRecord(*recordStored);
    const QJsonDocument document = QJsonDocument::fromJson(entriesStored->toUtf8());
    // A bad record is named even when the entries are bad too; "entries" is reported only when the
    // record decoded.
    if (!record || !document.isArray()) {
        skipped(record ? QStringLiteral("entries") : QStringLiteral("day record"));
        return std::nullopt;
    }
    // The record is taken whole, while the entries start empty and are filled one by one below.
    Contents contents{day->date(), {}, *record};
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString error;
        // An element that is not an object reaches LogEntry::fromJson as an empty object; a
        // failing element is skipped, and its index in the message counts from 0 over the stored
        // array.
        const auto entry = LogEntry::fromJson(array[i].toObject(), &error);
        if (entry)
            contents.entries.append(*entry);
        else
            skipped(QStringLiteral("entry %1 (%2)").arg(i).arg(error));
    }
    return contents;
}
} // namespace

QString dayText(QDate day)
{
    // Written from the date itself: a daylight-saving change can skip the local midnight.
    return DateTimeFormat::format(day, u"yyyy-MM-dd") + u"T00:00:00.000";
}

QString entriesText(const QList<LogEntry> &entries)
{
    // The entries are built as OrderedJsonObject values so the stored text keeps id, employee_id,
    // type, timestamp, formatted_time in this order.
    QList<OrderedJsonObject> elements;
    for (const LogEntry &entry : entries) {
        OrderedJsonObject object;
        object.insert(QStringLiteral("id"), entry.id)
            .insert(QStringLiteral("employee_id"), entry.employeeId)
            .insert(QStringLiteral("type"), entry.type)
            .insert(QStringLiteral("timestamp"), DateTimeFormat::toTimestampText(entry.timestamp))
            .insert(QStringLiteral("formatted_time"),
                    entry.formattedTime ? QJsonValue(*entry.formattedTime) : QJsonValue());
        elements.append(object);
    }
    return QString::fromUtf8(OrderedJsonObject::arrayToJson(elements));
}

QString recordText(const DayRecord &record)
{
    // The member names are the ones decodeRecord() reads back.
    return QString::fromUtf8(OrderedJsonObject()
                                 .insert(QStringLiteral("status"), record.status)
                                 .insert(QStringLiteral("timeIn"), record.timeIn)
                                 .insert(QStringLiteral("timeOut"), record.timeOut)
                                 .toJson());
}

std::optional<Contents> read(const SettingsStore &settings, const QString &employeeId, QDate today)
{
    // Only a cache stamped with today's date is returned.
    return readDay(settings, employeeId, today);
}

std::optional<Contents> readAnyDay(const SettingsStore &settings, const QString &employeeId)
{
    // Accepts whatever day the stamp holds; the caller learns it from Contents::day.
    return readDay(settings, employeeId, std::nullopt);
}

void write(SettingsStore &settings, const QString &employeeId, QDate day, const QList<LogEntry> *entries,
           const DayRecord *record)
{
    // The stamp is rewritten even when neither part is given; a null pointer leaves that stored
    // part as it was, now under the new stamp.
    QVariantMap values{{SettingsKeys::todayEntriesDate(employeeId), dayText(day)}};
    if (entries)
        values.insert(SettingsKeys::todayEntries(employeeId), entriesText(*entries));
    if (record)
        values.insert(SettingsKeys::todayAttendance(employeeId), recordText(*record));
    // The stamp and the given parts are handed to the store in one writeAll() call.
    settings.writeAll(values);
}

} // namespace TodayCache
