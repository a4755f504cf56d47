/*
 * Keeps one employee's taps from two sources, the server list and the local rows, and rebuilds a
 * merged map of days whenever either source changes. setServerEntries and reloadLocal each replace
 * their own source after switching employee, which empties both sources when the employee differs.
 * They then merge and emit changed. In merge each server entry can stand for one matching local
 * row, so a sent tap shows once. all, today and checkedInSince read only the merged map.
 */
#include "workday/knowntaps.h"

#include "attendance/attendancedatabase.h"
#include "attendance/serverlogcheck.h"
#include "core/clock.h"
#include "core/guardedawait.h"


KnownTaps::KnownTaps(AttendanceDatabase &database, QObject *parent) : QObject(parent), m_database(database) {}

void KnownTaps::setEmployee(const QString &employeeId)
{
    if (employeeId == m_employeeId)
        return;
    m_employeeId = employeeId;
    m_server.clear();
    m_local.clear();
}

void KnownTaps::setServerEntries(const QString &employeeId, QList<LogEntry> entries)
{
    setEmployee(employeeId);
    m_server = std::move(entries);
    merge();
    emit changed();
}

QCoro::Task<> KnownTaps::reloadLocal(QString employeeId)
{
    if (employeeId.isEmpty())
        co_return;
    // The number is taken before the await. A read that finishes after a later-started read was
    // applied is dropped, so an older result never replaces a newer one.
    const int read = ++m_readsStarted;
    const QDate today = Clock::currentDateTime().date();
    const DbResult<QList<AttendanceRecord>> rows =
        co_await guarded(this, m_database.getRecentRecords(employeeId, today));
    if (!rows.ok() || read < m_readApplied)
        co_return;
    m_readApplied = read;
    // Done only after a successful read. If the employee changed meanwhile, this empties the
    // server entries kept for the other one.
    setEmployee(employeeId);
    m_local = *rows.value;
    merge();
    emit changed();
}

void KnownTaps::merge()
{
    ServerLogCheck::Claims claims;
    QMap<QDate, QList<LogEntry>> days;
    for (const LogEntry &entry : std::as_const(m_server)) {
        // Each server entry offers a key of type and wall-clock second. Each local row with a
        // matching key uses one up, so two identical server entries hide at most two such rows.
        claims.add(ServerLogCheck::tapKey(entry.type, entry.timestamp));
        days[entry.timestamp.date()].append(entry);
    }
    for (const AttendanceRecord &record : std::as_const(m_local))
        if (!claims.claim(ServerLogCheck::recordKey(record)))
            days[record.timestamp.date()].append(LogEntry::fromLocal(record));
    // A day mixes server and local entries, so it is reordered. QMap keeps the days in date order,
    // which makes all() oldest first.
    for (QList<LogEntry> &entries : days)
        sortAsRecorded(entries);
    m_days = std::move(days);
}

QList<LogEntry> KnownTaps::all() const
{
    QList<LogEntry> taps;
    for (const QList<LogEntry> &entries : m_days)
        taps += entries;
    return taps;
}

QList<LogEntry> KnownTaps::today() const
{
    return entriesOn(Clock::currentDateTime().date());
}

std::optional<QDateTime> KnownTaps::checkedInSince() const
{
    std::optional<QDateTime> since;
    // Taps in 08:00, out 12:00, in 13:00, in 14:00 give 13:00. The out clears it, and the later in
    // is ignored because since is already set.
    for (const LogEntry &entry : today()) {
        if (entry.isCheckIn() && !since)
            since = entry.timestamp;
        else if (entry.isCheckOut())
            since.reset();
    }
    return since;
}
