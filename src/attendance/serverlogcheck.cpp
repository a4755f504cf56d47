/*
 * Matches records against the server's log: each employee's log is fetched once per ServerLogCheck
 * and kept as counted keys, and each record spends one matching key, so two identical taps need
 * two entries. A log that could not be read is kept as nothing, so every later record of that
 * employee answers nothing without asking again.
 */
#include "attendance/serverlogcheck.h"

#include "core/datetimeformat.h"
#include "core/diagnostics.h"

#include <QJsonArray>

void ServerLogCheck::Claims::add(const QString &key)
{
    // A count instead of a set lets duplicates stand: two entries with the same key let claim
    // succeed twice for it.
    if (!key.isEmpty())
        ++m_unclaimed[key];
}

bool ServerLogCheck::Claims::claim(const QString &key)
{
    const auto found = m_unclaimed.find(key);
    if (found == m_unclaimed.end() || *found == 0)
        return false;
    --*found;
    return true;
}

QString ServerLogCheck::tapKey(const QString &type, const QDateTime &moment)
{
    // Wall-clock fields: the server's text has no zone, and may drop the fraction.
    const QTime time = moment.time();
    // Rebuilding the time from whole seconds drops the fraction, so a record at 09:15:02.731 and a
    // server entry at 09:15:02 both give a key ending "T09:15:02".
    return type + u' ' + moment.date().toString(Qt::ISODate) + u'T' +
           QTime(time.hour(), time.minute(), time.second()).toString(Qt::ISODate);
}

QString ServerLogCheck::entryKey(const QJsonObject &entry)
{
    const QJsonValue type = entry.value(QStringLiteral("type"));
    const QJsonValue timestamp = entry.value(QStringLiteral("timestamp"));
    if (!type.isString() || !timestamp.isString())
        return {};
    const auto moment = DateTimeFormat::parseTimestamp(timestamp.toString());
    return moment ? tapKey(type.toString(), *moment) : QString();
}

QString ServerLogCheck::recordKey(const AttendanceRecord &record)
{
    return tapKey(record.type, record.timestamp);
}

QCoro::Task<std::optional<bool>> ServerLogCheck::holds(AttendanceRecord record)
{
    const QString employeeId = record.employeeId;
    if (!m_entries.contains(employeeId)) {
        const ApiResult<QJsonArray> logs = co_await m_api.getLogs(employeeId);
        std::optional<Claims> entries;
        if (logs.accepted()) {
            entries.emplace();
            for (const QJsonValue &entry : *logs.value)
                entries->add(entryKey(entry.toObject()));
        } else {
            // The logged reason is the exception text, "HTTP {status}" for an HTTP error, or else
            // the server's own message.
            const QString why = logs.isException() ? logs.error()
                                : logs.outcome == ApiReply::Outcome::HttpError
                                    ? u"HTTP " + QString::number(logs.statusCode)
                                    : logs.message;
            Diagnostics::print(
                QStringLiteral("Could not read the server's log of employee %1: %2").arg(employeeId, why));
        }
        m_entries.insert(employeeId, entries);
    }
    std::optional<Claims> &entries = m_entries[employeeId];
    if (!entries)
        co_return std::nullopt;
    co_return entries->claim(recordKey(record));
}
