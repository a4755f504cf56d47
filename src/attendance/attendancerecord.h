#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// One locally stored check-in or check-out. A plain value, copied freely.
struct AttendanceRecord
{
    std::optional<qint64> id; // absent until stored
    QString employeeId;
    QString type; // "time_in" or "time_out"
    QDateTime timestamp;
    bool isSynced = false;
    // The column "sending": a request with this record went out and its answer was not taken
    // yet (the server may have kept it). Written only by AttendanceDatabase::markAsBeingSent.
    bool isBeingSent = false;

    // The column keys in table order. QVariantMap keeps its keys sorted, so the
    // order lives here and every statement that lists columns follows it.
    static const QStringList &columnOrder();

    // "id" (null before storing), "employee_id", "type", "timestamp" (timestamp text),
    // "is_synced" (1 or 0).
    QVariantMap toMap() const;
    // Reads a row ("sending" when present); nothing when "timestamp" does not parse (the caller
    // reports it).
    static std::optional<AttendanceRecord> fromMap(const QVariantMap &row, QString *error = nullptr);

    QString timestampText() const;

    friend bool operator==(const AttendanceRecord &, const AttendanceRecord &) = default;
};

Q_DECLARE_METATYPE(AttendanceRecord)
