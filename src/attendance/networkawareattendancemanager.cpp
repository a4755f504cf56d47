/*
 * Records taps and sends them. recordAttendance stores the row, writes the tap into the settings,
 * then asks isConnected whether the server answers. If it does, the record goes through send,
 * which first marks the row as being sent. isConnected runs the reachability check, updates
 * lastFailure and hands the outcome to takeCheck, which moves the online flag. While a recording
 * holds a record's id in m_recordsBeingSent, a sync run leaves that row alone. m_recordings and
 * m_recordsBeingSent, together with the background count and the syncing flag, make up isIdle.
 */
#include "attendance/networkawareattendancemanager.h"

#include "account/accountstore.h"
#include "attendance/attendancedatabase.h"
#include "attendance/attendancekeys.h"
#include "attendance/attendancerecord.h"
#include "attendance/reachability.h"
#include "core/backgroundwork.h"
#include "core/guardedawait.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"

#include <QTimer>

namespace {
// Appended after the sentence of each failed send, so it carries its own leading space.
const QString savedLaterSuffix =
    QStringLiteral(" Saved locally and will sync later with original timestamp.");

// Counts a recording for isIdle() for as long as it runs.
} // namespace

// The recheck timer exists for the object's whole life; the sync timer is created only by start,
// so isStarted is false until then.
NetworkAwareAttendanceManager::NetworkAwareAttendanceManager(
    SettingsStore &settings, const AccountStore &accounts, HttpClient &http, const AttendanceApi &api,
    Reachability &reachability, AttendanceDatabase &localDb, BackgroundWork &background,
    const Timings &timings, QObject *parent)
    : QObject(parent), m_settings(settings), m_accounts(accounts), m_proxySignIn(http.proxySignIn()),
      m_api(api), m_reachability(reachability), m_localDb(localDb), m_background(background),
      m_timings(timings), m_recheckTimer(new QTimer(this))
{
    m_recheckTimer->setObjectName(QStringLiteral("offlineRecheck"));
    // Single shot, so each ping is rearmed by armRecheck with the next, longer delay instead of
    // repeating one interval.
    m_recheckTimer->setSingleShot(true);
    connect(m_recheckTimer, &QTimer::timeout, this, &NetworkAwareAttendanceManager::recheck);
}

std::chrono::milliseconds NetworkAwareAttendanceManager::syncInterval() const
{
    return m_timings.attendanceSyncInterval;
}

bool NetworkAwareAttendanceManager::isIdle() const
{
    return m_background.count() == 0 && !m_isSyncing && m_recordsBeingSent.isEmpty() && m_recordings == 0;
}

bool NetworkAwareAttendanceManager::isSignedInEmployee(const QString &employeeId) const
{
    // When the accounts report an empty employee id, every record counts as the signed-in
    // employee's.
    const QString signedIn = m_accounts.employeeId();
    return signedIn.isEmpty() || employeeId == signedIn;
}

// ---- recording ----------------------------------------------------------------------------------

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::recordAttendance(QString employeeId,
                                                                              QString type)
{
    // Rejected before anything is counted or stored, so an empty id leaves no row and no settings
    // write.
    if (employeeId.isEmpty())
        co_return AttendanceResult{.status = ResultStatus::Error,
                                   .message = QStringLiteral("Employee ID is required")};

    ++m_recordings;
    // Undoes the increment when the coroutine leaves this scope, whichever co_return ends it.
    const auto counted = onScopeExit(this, [this] { --m_recordings; });
    // A tap: a proxy that wants a sign-in may ask the employee for it.
    const ProxySignIn::EmployeeAction tap = m_proxySignIn.employeeAction();
    // One moment serves the row, the settings and the result, so all three carry the same
    // timestamp.
    const QDateTime timestamp = Clock::currentDateTime();
    const QString timestampText = DateTimeFormat::toTimestampText(timestamp);
    Diagnostics::print(QStringLiteral("Recording %1 at exact time: %2").arg(type, timestampText));

    // The row first: the tap is durable (WAL, synchronous=FULL) before the settings, whose write
    // costs a file replace with fsync and which nothing reads back. The settings are written in
    // either case, so only the order differs.
    AttendanceRecord record{std::nullopt, employeeId, type, timestamp, false};
    const DbResult<qint64> inserted = co_await guarded(this, m_localDb.insertRecord(record));
    if (inserted.ok()) {
        // From here until this call has its answer, a sync run leaves the record alone.
        m_recordsBeingSent.insert(*inserted.value);
        Diagnostics::print(QStringLiteral("Saved attendance record locally with ID: %1, timestamp: %2")
                               .arg(QString::number(*inserted.value), timestampText));
    }
    // Runs whether or not the insert succeeded, so a tap that failed to store still updates the
    // settings.
    rememberTapInSettings(employeeId, type, timestamp);
    // A failed insert ends here with an Error result that carries the tap's moment but no record;
    // nothing is sent.
    if (!inserted.ok()) {
        Diagnostics::print(QStringLiteral("Error recording attendance: ") + inserted.error);
        co_return AttendanceResult{.status = ResultStatus::Error,
                                   .message =
                                       QStringLiteral("Error saving attendance record: ") + inserted.error,
                                   .timestamp = timestamp};
    }
    record.id = *inserted.value;
    const qint64 id = *record.id;

    // PartialSuccess is the default: every path that does not end Accepted keeps it, meaning
    // stored but not yet on the server.
    AttendanceResult result{.status = ResultStatus::PartialSuccess, .message = {}, .timestamp = timestamp};
    const bool connected = co_await guarded(this, isConnected());
    // The check has already moved the online flag; offline, the id is released at once so a later
    // sync run may send the row.
    if (!connected) {
        m_recordsBeingSent.remove(id);
        result.message = QStringLiteral(
            "No network connection. Saved locally and will sync when online with original timestamp.");
        result.record = record;
        co_return result;
    }

    const ApiResult<> sent = co_await guarded(this, send(record));
    switch (sent.outcome) {
    case ApiReply::Outcome::Accepted:
        // The row is marked synced in the table first; the record returned in the result is
        // updated only in memory to match.
        co_await guarded(this, m_localDb.markAsSynced(id));
        Diagnostics::print(
            QStringLiteral("Marked record as synced in local database, original timestamp preserved: ") +
            timestampText);
        record.isSynced = true;
        setLastFailure(std::nullopt);
        rememberSuccessfulSync();
        result.status = ResultStatus::Success;
        result.message = type == QLatin1String("time_in")
                             ? QStringLiteral("Check-in recorded and synced with server")
                             : QStringLiteral("Check-out recorded and synced with server");
        break;
    // Refused leaves lastFailure untouched: the server did answer and only turned the record down.
    case ApiReply::Outcome::Refused:
        result.message = u"Server error: " + sent.message + u'.' + savedLaterSuffix;
        break;
    case ApiReply::Outcome::HttpError:
        setLastFailure(sent.failure);
        // A 503 answer gives "Connection error: HTTP 503." followed by the saved-later suffix.
        result.message =
            u"Connection error: HTTP " + QString::number(sent.statusCode) + u'.' + savedLaterSuffix;
        break;
    case ApiReply::Outcome::NoReply:
    case ApiReply::Outcome::BadBody:
        setLastFailure(sent.failure);
        Diagnostics::print(QStringLiteral("Exception during sync: ") + sent.error());
        result.message = u"Connection error: " + sent.error() + u'.' + savedLaterSuffix;
        break;
    }
    // Released only after markAsSynced for an accepted record, so a sync run cannot pick up that
    // row in between.
    m_recordsBeingSent.remove(id);
    result.record = record;
    co_return result;
}

void NetworkAwareAttendanceManager::rememberTapInSettings(const QString &employeeId, const QString &type,
                                                          const QDateTime &time)
{
    // One write to disk for all of them: each is a file replace with fsync.
    QVariantMap values{{SettingsKeys::lastRecordedEmployeeId, employeeId}};
    // Only the two known types change flags; any other type writes just the last employee id.
    if (type == QLatin1String("time_in")) {
        values.insert(SettingsKeys::isTimeInMarked, true);
        values.insert(SettingsKeys::timeInTimestamp, DateTimeFormat::toTimestampText(time));
        // A new check-in clears the checked-out flag left by an earlier check-out.
        values.insert(SettingsKeys::hasCheckedOutToday, false);
    } else if (type == QLatin1String("time_out")) {
        values.insert(SettingsKeys::hasCheckedOutToday, true);
    }
    // A failed write is not retried; the keys it could not write are only printed.
    if (m_settings.writeAll(values))
        Diagnostics::print(
            QStringLiteral("Updated settings for %1 at %2").arg(type, DateTimeFormat::toTimestampText(time)));
    else
        Diagnostics::print(QStringLiteral("Error updating settings for %1: could not write %2")
                               .arg(type, values.keys().join(QStringLiteral(", "))));
}

QCoro::Task<ApiResult<>> NetworkAwareAttendanceManager::send(AttendanceRecord record)
{
    // On disk before the request leaves: a run after a kill asks the server about it first.
    if (!record.isBeingSent) {
        const qint64 id = record.id.value_or(0);
        co_await guarded(this, m_localDb.markAsBeingSent(id));
    }
    const QString timestampText = record.timestampText();
    // The timestamp sent is the text of the tap's own moment, not the time of sending.
    const ApiResult<> sent = co_await m_api.markAttendance(record.employeeId, record.type, timestampText);
    co_return sent;
}

QCoro::Task<bool> NetworkAwareAttendanceManager::isConnected()
{
    const Reachability::Check check = co_await guarded(this, m_reachability.check());
    if (!check.pingError.isEmpty())
        Diagnostics::print(QStringLiteral("Network connectivity check failed: ") + check.pingError);
    // A ping that set out before the connection went away must not report it back.
    const bool reachable = check.reachable && m_reachability.hasConnection();
    // On failure the check's own reason is kept when it gave one; otherwise the failure is no
    // network.
    if (reachable)
        setLastFailure(std::nullopt);
    else
        setLastFailure(check.failure.value_or(ExchangeFailure::noNetwork()));
    // lastFailure is set before the flag moves, so whatever reacts to the flag change already
    // finds the matching reason.
    takeCheck(reachable);
    co_return reachable;
}

void NetworkAwareAttendanceManager::setLastFailure(std::optional<ExchangeFailure> failure)
{
    // An equal failure emits nothing, so repeated failed pings with the same reason do not signal
    // again.
    if (m_lastFailure == failure)
        return;
    m_lastFailure = std::move(failure);
    emit lastFailureChanged();
}

void NetworkAwareAttendanceManager::rememberSuccessfulSync()
{
    const QDateTime now = Clock::currentDateTime();
    // Pinning the current offset makes the ISO text carry a numeric offset such as +02:00.
    m_settings.writeString(SettingsKeys::lastSuccessfulSync,
                           now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate));
}

// ---- listeners ----------------------------------------------------------------------------------

void NetworkAwareAttendanceManager::addNetworkStatusListener(QObject *owner, NetworkStatusListener listener)
{
    // The owner pointer is the key: a second add with the same owner keeps the first callback.
    m_networkStatusListeners.add(owner, std::move(listener));
}

void NetworkAwareAttendanceManager::removeNetworkStatusListener(const QObject *owner)
{
    m_networkStatusListeners.remove(owner);
}

void NetworkAwareAttendanceManager::addSyncCompletionListener(QObject *owner, SyncCompletionListener listener)
{
    m_syncCompletionListeners.add(owner, std::move(listener));
}

void NetworkAwareAttendanceManager::removeSyncCompletionListener(const QObject *owner)
{
    m_syncCompletionListeners.remove(owner);
}
