#pragma once

#include "attendance/attendanceapi.h"
#include "attendance/attendancerecord.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

// Whether the server already holds a record whose request went out without an answer being
// taken (the program was killed, the reply was lost). The server takes no idempotency key, so
// its log list is the witness: an entry of the same type at the same wall-clock second. Each
// entry answers for one record only. Each employee's list is asked for once per check.
class ServerLogCheck
{
public:
    // The server's entries by key; each answers for one record.
    class Claims
    {
    public:
        // An empty key (an entry that does not read) answers for nothing.
        void add(const QString &key);
        // Whether an entry not yet spent answers for the key; it is spent by this.
        bool claim(const QString &key);

    private:
        QHash<QString, int> m_unclaimed;
    };

    explicit ServerLogCheck(const AttendanceApi &api) : m_api(api) {}

    // Nothing when the server's list could not be read.
    QCoro::Task<std::optional<bool>> holds(AttendanceRecord record);

    // "time_in 2025-03-04T09:15:02": what an entry and a record are compared by; empty for an
    // entry without a readable type or timestamp.
    static QString entryKey(const QJsonObject &entry);
    static QString recordKey(const AttendanceRecord &record);
    static QString tapKey(const QString &type, const QDateTime &moment);

private:
    const AttendanceApi &m_api;
    // Per employee: the entries, or nothing when the list could not be read.
    QHash<QString, std::optional<Claims>> m_entries;
};
