// The attendance manager's sync run: every waiting record, oldest first, one at a time.
#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/serverlogcheck.h"
#include "core/diagnostics.h"
#include "core/exceptiontext.h"
#include "core/guardedawait.h"

namespace {
AttendanceResult infoResult(const QString &message)
{
    return {.status = ResultStatus::Info, .message = message, .syncedCount = 0};
}

// What a run did with the records of one kind of owner.
struct Tally
{
    int count = 0;
    int total = 0;
    QStringList errors;
};

AttendanceResult resultOf(const Tally &tally)
{
    AttendanceResult result;
    result.status = tally.count >= 1
                        ? ResultStatus::Success
                        : (tally.errors.isEmpty() ? ResultStatus::Info : ResultStatus::PartialError);
    result.message = tally.count >= 1 ? QStringLiteral("Synced %1/%2 records with original timestamps")
                                            .arg(tally.count)
                                            .arg(tally.total)
                                      : QStringLiteral("Failed to sync records");
    result.syncedCount = tally.count;
    result.totalCount = tally.total;
    result.errors = tally.errors;
    return result;
}
} // namespace

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::syncPendingRecords()
{
    if (m_isSyncing)
        co_return infoResult(QStringLiteral("Sync already in progress"));
    m_isSyncing = true;
    AttendanceResult result;
    try {
        result = co_await guarded(this, runSync());
    } catch (const OwnerGone &) {
        throw;
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        Diagnostics::print(QStringLiteral("Error during sync operation: ") + error);
        result = {.status = ResultStatus::Error, .message = u"Error during sync: " + error, .syncedCount = 0};
    }
    m_isSyncing = false;
    // The server came back during this run: it has sent what waited, so now say so.
    if (std::exchange(m_announceAfterRun, false))
        finishRestoration();
    co_return result;
}

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::runSync()
{
    const bool connected = co_await guarded(this, isConnected());
    if (!connected)
        co_return infoResult(
            QStringLiteral("No network connection. Records will sync automatically when online."));

    const QList<AttendanceRecord> unsynced = co_await guarded(this, m_localDb.getUnsyncedRecords());
    QList<AttendanceRecord> records;
    for (const AttendanceRecord &record : unsynced) {
        if (record.id && m_recordsBeingSent.contains(*record.id))
            Diagnostics::print(
                QStringLiteral("Leaving record ID: %1 to the recording that is sending it").arg(*record.id));
        else
            records.append(record);
    }
    Diagnostics::print(QStringLiteral("Found %1 unsynced records to sync").arg(records.size()));
    if (records.isEmpty())
        co_return infoResult(QStringLiteral("No pending records to sync"));

    // Records of an employee who is not signed in (taps left by the one before) are sent as
    // well, but only a line in the log tells of them.
    Tally own;
    Tally others;
    ServerLogCheck serverLog(m_api);
    // One record at a time, and each one's "synced" mark committed before the next request
    // leaves: a kill then leaves at most one record marked as being sent, which the next run
    // looks up in the server's log before it sends anything.
    for (const AttendanceRecord &record : records) {
        Tally &tally = isSignedInEmployee(record.employeeId) ? own : others;
        ++tally.total;
        const qint64 id = record.id.value_or(0);
        const QString timestampText = record.timestampText();
        if (record.isBeingSent) {
            const std::optional<bool> held = co_await guarded(this, serverLog.holds(record));
            if (!held) {
                // Sending it blind could make a second copy: it waits for the next run.
                tally.errors.append(
                    QStringLiteral("Exception for record %1: the server's log could not be read").arg(id));
                continue;
            }
            if (*held) {
                co_await guarded(this, m_localDb.markAsSynced(id));
                ++tally.count;
                Diagnostics::print(
                    QStringLiteral("Record ID: %1 was already on the server, marked as synced: %2")
                        .arg(QString::number(id), timestampText));
                continue;
            }
        }
        Diagnostics::print(QStringLiteral("Syncing record ID: %1, type: %2, original timestamp: %3")
                               .arg(QString::number(id), record.type, timestampText));
        const ApiResult<> sent = co_await guarded(this, send(record));
        setLastFailure(sent.failure);
        switch (sent.outcome) {
        case ApiReply::Outcome::HttpError:
            tally.errors.append(QStringLiteral("HTTP error for record %1: %2").arg(id).arg(sent.statusCode));
            break;
        case ApiReply::Outcome::Refused:
            Diagnostics::print(QStringLiteral("Server response for record %1: %2")
                                   .arg(QString::number(id), sent.replyText()));
            tally.errors.append(
                QStringLiteral("Server error for record %1: %2").arg(QString::number(id), sent.message));
            break;
        case ApiReply::Outcome::Accepted:
            Diagnostics::print(QStringLiteral("Server response for record %1: %2")
                                   .arg(QString::number(id), sent.replyText()));
            co_await guarded(this, m_localDb.markAsSynced(id));
            ++tally.count;
            Diagnostics::print(QStringLiteral("Successfully synced record ID: %1 with original timestamp: %2")
                                   .arg(QString::number(id), timestampText));
            break;
        case ApiReply::Outcome::NoReply:
        case ApiReply::Outcome::BadBody:
            Diagnostics::print(
                QStringLiteral("Exception syncing record %1: %2").arg(QString::number(id), sent.error()));
            tally.errors.append(
                QStringLiteral("Exception for record %1: %2").arg(QString::number(id), sent.error()));
            break;
        }
    }

    if (own.count + others.count > 0)
        rememberSuccessfulSync();
    if (others.total > 0)
        Diagnostics::print(
            QStringLiteral("Synced %1/%2 records of employees not signed in, without a message")
                .arg(others.count)
                .arg(others.total));
    if (own.total == 0)
        co_return infoResult(QStringLiteral("No pending records to sync"));
    co_return resultOf(own);
}
