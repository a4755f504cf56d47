#include "attendance/serverlogcheck.h"

#include "core/datetimeformat.h"
#include "core/diagnostics.h"

#include <QJsonArray>

namespace {
QString keyOf(const QString &type, const QDateTime &moment)
{
    // Wall-clock fields: the server's text has no zone, and may drop the fraction.
    const QTime time = moment.time();
    return type + u' ' + moment.date().toString(Qt::ISODate) + u'T' +
           QTime(time.hour(), time.minute(), time.second()).toString(Qt::ISODate);
}
} // namespace

QString ServerLogCheck::entryKey(const QJsonObject &entry)
{
    const QJsonValue type = entry.value(QStringLiteral("type"));
    const QJsonValue timestamp = entry.value(QStringLiteral("timestamp"));
    if (!type.isString() || !timestamp.isString())
        return {};
    const auto moment = DateTimeFormat::parseTimestamp(timestamp.toString());
    return moment ? keyOf(type.toString(), *moment) : QString();
}

QString ServerLogCheck::recordKey(const AttendanceRecord &record)
{
    return keyOf(record.type, record.timestamp);
}

QCoro::Task<std::optional<bool>> ServerLogCheck::holds(AttendanceRecord record)
{
    const QString employeeId = record.employeeId;
    if (!m_entries.contains(employeeId)) {
        const ApiResult<QJsonArray> logs = co_await m_api.getLogs(employeeId);
        std::optional<QHash<QString, int>> entries;
        if (logs.accepted()) {
            entries.emplace();
            for (const QJsonValue &entry : *logs.value) {
                const QString key = entryKey(entry.toObject());
                if (!key.isEmpty())
                    ++(*entries)[key];
            }
        } else {
            const QString why = logs.isException() ? logs.error()
                                : logs.outcome == ApiReply::Outcome::HttpError
                                    ? u"HTTP " + QString::number(logs.statusCode)
                                    : logs.message;
            Diagnostics::print(
                QStringLiteral("Could not read the server's log of employee %1: %2").arg(employeeId, why));
        }
        m_entries.insert(employeeId, entries);
    }
    std::optional<QHash<QString, int>> &entries = m_entries[employeeId];
    if (!entries)
        co_return std::nullopt;
    int &unclaimed = (*entries)[recordKey(record)];
    if (unclaimed == 0)
        co_return false;
    --unclaimed;
    co_return true;
}
