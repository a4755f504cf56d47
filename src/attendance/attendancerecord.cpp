/*
 * Converts an AttendanceRecord to and from the column map used by the local table's statements,
 * with the timestamp stored as text through DateTimeFormat in both directions. toMap writes the
 * five stored columns under the keys columnOrder lists. fromMap reads them back, plus the optional
 * "sending" column, and rejects a row whose timestamp does not parse.
 */
#include "attendance/attendancerecord.h"

#include "core/datetimeformat.h"

const QStringList &AttendanceRecord::columnOrder()
{
    // Built once on first call and shared by every caller; the keys match those toMap writes.
    static const QStringList order{QStringLiteral("id"), QStringLiteral("employee_id"),
                                   QStringLiteral("type"), QStringLiteral("timestamp"),
                                   QStringLiteral("is_synced")};
    return order;
}

QVariantMap AttendanceRecord::toMap() const
{
    // A missing id becomes a typed null qint64 rather than an invalid variant.
    return {{QStringLiteral("id"), id ? QVariant(*id) : QVariant(QMetaType::fromType<qint64>())},
            {QStringLiteral("employee_id"), employeeId},
            {QStringLiteral("type"), type},
            {QStringLiteral("timestamp"), timestampText()},
            {QStringLiteral("is_synced"), isSynced ? 1 : 0}};
}

std::optional<AttendanceRecord> AttendanceRecord::fromMap(const QVariantMap &row, QString *error)
{
    AttendanceRecord record;
    const QVariant id = row.value(QStringLiteral("id"));
    if (id.isValid() && !id.isNull())
        record.id = id.toLongLong();
    record.employeeId = row.value(QStringLiteral("employee_id")).toString();
    record.type = row.value(QStringLiteral("type")).toString();
    const QString text = row.value(QStringLiteral("timestamp")).toString();
    const auto moment = DateTimeFormat::parseTimestamp(text);
    // An unparsable timestamp drops the whole row; the error text is filled only when the caller
    // passed somewhere to put it.
    if (!moment) {
        if (error)
            *error = QStringLiteral("Invalid date format: ") + text;
        return std::nullopt;
    }
    record.timestamp = *moment;
    const auto isOne = [](const QVariant &value) {
        // Only a non-string value equal to one both as an integer and as a double counts: 1 and
        // true pass, while "1", 1.2 and an absent key give false.
        return value.typeId() != QMetaType::QString && value.toLongLong() == 1 && value.toDouble() == 1.0;
    };
    record.isSynced = isOne(row.value(QStringLiteral("is_synced")));
    record.isBeingSent = isOne(row.value(QStringLiteral("sending")));
    return record;
}

QString AttendanceRecord::timestampText() const
{
    return DateTimeFormat::toTimestampText(timestamp);
}
