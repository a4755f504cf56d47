/*
 * Builds calendar entries from server JSON and local rows, orders a day's entries, derives the
 * day's status and groups server entries by day. sortAsRecorded keys each entry by what the clock
 * showed, with no zone. A reading inside an hour that a change back from daylight-saving time
 * repeats is folded onto that hour's start. Ties are broken by record numbers only when every
 * entry has one. The stable sort keeps the given order for whatever still ties.
 */
#include "workday/logentry.h"

#include "attendance/attendancerecord.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"

#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {
// The wall-clock reading as a number that means the same in every zone, as the server's
// zone-less text does.
qint64 wallClock(const QDateTime &moment)
{
    // Reading the same date and time as UTC removes the local offset, so readings compare by what
    // the clock showed rather than by instant.
    return QDateTime(moment.date(), moment.time(), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Wall-clock readings [from, until) that a change back to standard time shows twice.
struct RepeatedSpan
{
    qint64 from;
    qint64 until;
};

QList<RepeatedSpan> repeatedSpansAround(QDate day)
{
    // Nearly every day: the offset is the same a day either side, and nothing repeats.
    const QDateTime before(day.addDays(-1), QTime(12, 0));
    const QDateTime after(day.addDays(1), QTime(12, 0));
    // Comparing offsets at noon a day either side skips the transitions lookup on the many days
    // with no change.
    if (before.offsetFromUtc() == after.offsetFromUtc())
        return {};
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QList<RepeatedSpan> spans;
    for (const QTimeZone::OffsetData &change : zone.transitions(before, after)) {
        const qint64 at = change.atUtc.toMSecsSinceEpoch();
        const qint64 oldOffset = zone.offsetFromUtc(change.atUtc.addMSecs(-1)) * 1000LL;
        const qint64 newOffset = change.offsetFromUtc * 1000LL;
        // Only a drop in offset repeats readings. For example, a change at 01:00 UTC from +2h to
        // +1h gives the span 02:00 to 03:00, which is shown first before the change and again
        // after it.
        if (newOffset < oldOffset)
            spans.append({at + newOffset, at + oldOffset});
    }
    return spans;
}
} // namespace

std::optional<qint64> LogEntry::recordNumber() const
{
    // A JSON number with no fraction is used directly. Otherwise the text is parsed, so "42"
    // counts too, while any other value reads as empty text and fails.
    if (id.isDouble() && std::trunc(id.toDouble()) == id.toDouble())
        return static_cast<qint64>(id.toDouble());
    bool ok = false;
    const qint64 number = id.toString().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<LogEntry> LogEntry::fromJson(const QJsonObject &object, QString *error)
{
    const QJsonValue stamp = object.value(QStringLiteral("timestamp"));
    const auto moment = DateTimeFormat::parseTimestamp(stamp.toString());
    // The caller must pass a non-null error, because it is written on failure.
    if (!stamp.isString() || !moment) {
        *error = u"Invalid date format: " + stamp.toString();
        return std::nullopt;
    }
    const QJsonValue formatted = object.value(QStringLiteral("formatted_time"));
    // An absent or null formatted_time is accepted and leaves formattedTime empty. Any other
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

LogEntry LogEntry::fromLocal(const AttendanceRecord &record)
{
    LogEntry entry;
    entry.employeeId = record.employeeId;
    entry.type = record.type;
    entry.timestamp = record.timestamp;
    entry.formattedTime = DateTimeFormat::format(record.timestamp, u"hh:mm:ss a");
    // The id stays unset, so a local entry has no record number.
    entry.source = record.isSynced ? Source::Sent : Source::Waiting;
    return entry;
}

DayRecord DayRecord::fromEntries(const QList<LogEntry> &sortedEntries)
{
    DayRecord record;
    bool checkedIn = false;
    bool checkedOut = false;
    for (const LogEntry &entry : sortedEntries) {
        if (entry.isCheckIn()) {
            // Only the first check-in is shown. A check-in without text leaves none in place, so a
            // later check-in can still fill it.
            if (record.timeIn == none)
                record.timeIn = entry.formattedTime.value_or(none);
            checkedIn = true;
        } else if (entry.isCheckOut()) {
            // Each check-out overwrites, so the last one's text stays. One without text resets it
            // to none.
            record.timeOut = entry.formattedTime.value_or(none);
            checkedOut = true;
        }
    }
    // Both kinds are needed, in any order. A lone check-out stays "Absent" but still shows its
    // time.
    if (checkedIn && checkedOut)
        record.status = QStringLiteral("Present");
    return record;
}

void sortAsRecorded(QList<LogEntry> &entries)
{
    if (entries.size() < 2)
        return;
    // A single entry without a number, such as a local one, sends every tie-break to the given
    // order.
    const bool numbered = std::all_of(entries.cbegin(), entries.cend(),
                                      [](const LogEntry &e) { return e.recordNumber().has_value(); });
    QList<QDate> days;
    QList<RepeatedSpan> spans;
    for (const LogEntry &entry : entries)
        if (!days.contains(entry.timestamp.date())) {
            days.append(entry.timestamp.date());
            spans += repeatedSpansAround(days.last());
        }
    // A reading within a repeated span may be either pass of it: all of them count as its
    // start, and the record numbers (or the order given) place them.
    struct Keyed
    {
        qint64 wall;
        qint64 number;
        LogEntry entry;
    };
    QList<Keyed> keyed;
    for (const LogEntry &entry : entries) {
        qint64 wall = wallClock(entry.timestamp);
        for (const RepeatedSpan &span : spans)
            if (span.from <= wall && wall < span.until) {
                // Both passes then tie. For example, 02:10 and 02:50 in the repeated hour above
                // both key as 02:00, and the numbers or the given order decide.
                wall = span.from;
                break;
            }
        // When not numbered, every number is 0, so stable_sort leaves ties in the given order.
        keyed.append({wall, numbered ? *entry.recordNumber() : 0, entry});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return std::pair(a.wall, a.number) < std::pair(b.wall, b.number);
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        entries[i] = std::move(keyed[i].entry);
}

QList<QPair<QDate, QList<LogEntry>>> groupByDay(const QJsonArray &data, const QString &errorPrefix)
{
    QList<QPair<QDate, QList<LogEntry>>> days;
    for (qsizetype i = 0; i < data.size(); ++i) {
        QString error = QStringLiteral("not an object");
        // A non-object element keeps the "not an object" reason. Otherwise fromJson writes its own
        // reason.
        const auto entry = data[i].isObject() ? LogEntry::fromJson(data[i].toObject(), &error) : std::nullopt;
        if (!entry) {
            // One bad entry must not blank the day: it is left out, the rest still shows.
            Diagnostics::print(errorPrefix + QStringLiteral("entry %1 skipped: %2").arg(i).arg(error));
            continue;
        }
        const QDate day = entry->timestamp.date();
        // A linear search keeps the days in first-appearance order, not date order. Entries within
        // a day stay in input order.
        auto found = std::find_if(days.begin(), days.end(), [day](const auto &d) { return d.first == day; });
        if (found == days.end())
            days.append({day, {*entry}});
        else
            found->second.append(*entry);
    }
    return days;
}
