#include "attendance/networkawareattendancemanager.h"

#include "attendance/attendancedatabase.h"
#include "attendance/attendancekeys.h"
#include "attendance/attendancerecord.h"
#include "attendance/reachability.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/connectivityservice.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/exceptiontext.h"
#include "core/settingsstore.h"
#include "core/timings.h"

#include <QPointer>
#include <QTimer>

namespace {
const QString savedLaterSuffix =
    QStringLiteral(" Saved locally and will sync later with original timestamp.");

AttendanceResult infoResult(const QString &message)
{
    return {.status = ResultStatus::Info, .message = message, .syncedCount = 0};
}

// Counts a recording for isIdle() for as long as it runs.
class CountedRecording
{
public:
    explicit CountedRecording(int &counter) : m_counter(counter) { ++m_counter; }
    ~CountedRecording() { --m_counter; }
    CountedRecording(const CountedRecording &) = delete;
    CountedRecording &operator=(const CountedRecording &) = delete;

private:
    int &m_counter;
};
} // namespace

NetworkAwareAttendanceManager::NetworkAwareAttendanceManager(
    SettingsStore &settings, HttpClient &http, const QString &serverBaseUrl, Reachability &reachability,
    AttendanceDatabase &localDb, BackgroundWork &background, const Timings &timings, QObject *parent)
    : QObject(parent), m_settings(settings), m_api(http, serverBaseUrl), m_reachability(reachability),
      m_localDb(localDb), m_background(background), m_timings(timings)
{}

std::chrono::milliseconds NetworkAwareAttendanceManager::syncInterval() const
{
    return m_timings.attendanceSyncInterval;
}

bool NetworkAwareAttendanceManager::isIdle() const
{
    return m_background.count() == 0 && !m_isSyncing && m_recordsBeingSent.isEmpty() && m_recordings == 0;
}

// ---- recording ----------------------------------------------------------------------------------

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::recordAttendance(QString employeeId,
                                                                              QString type)
{
    if (employeeId.isEmpty())
        co_return AttendanceResult{.status = ResultStatus::Error,
                                   .message = QStringLiteral("Employee ID is required")};

    QPointer<NetworkAwareAttendanceManager> self(this);
    const CountedRecording counted(m_recordings);
    const QDateTime timestamp = Clock::currentDateTime();
    const QString timestampText = DateTimeFormat::toTimestampText(timestamp);
    Diagnostics::print(QStringLiteral("Recording %1 at exact time: %2").arg(type, timestampText));

    // The row first: the tap is durable (WAL, synchronous=FULL) before the settings, whose write
    // costs a file replace with fsync and which nothing reads back. The settings are written in
    // either case, so only the order differs.
    AttendanceRecord record{std::nullopt, employeeId, type, timestamp, false};
    const DbResult<qint64> inserted = co_await m_localDb.insertRecord(record);
    if (!self)
        co_return AttendanceResult{.status = ResultStatus::Error, .message = {}, .timestamp = timestamp};
    if (inserted.ok()) {
        // From here until this call has its answer, a sync run leaves the record alone.
        m_recordsBeingSent.insert(*inserted.value);
        Diagnostics::print(QStringLiteral("Saved attendance record locally with ID: %1, timestamp: %2")
                               .arg(QString::number(*inserted.value), timestampText));
    }
    rememberTapInSettings(employeeId, type, timestamp);
    if (!inserted.ok()) {
        Diagnostics::print(QStringLiteral("Error recording attendance: ") + inserted.error);
        co_return AttendanceResult{.status = ResultStatus::Error,
                                   .message =
                                       QStringLiteral("Error saving attendance record: ") + inserted.error,
                                   .timestamp = timestamp};
    }
    record.id = *inserted.value;
    const qint64 id = *record.id;

    AttendanceResult result{.status = ResultStatus::PartialSuccess, .message = {}, .timestamp = timestamp};
    const bool connected = co_await isConnected();
    if (!self)
        co_return result;
    if (!connected) {
        m_recordsBeingSent.remove(id);
        result.message = QStringLiteral(
            "No network connection. Saved locally and will sync when online with original timestamp.");
        result.record = record;
        co_return result;
    }

    const ApiResult<> sent = co_await m_api.markAttendance(employeeId, type, timestampText);
    if (!self)
        co_return result;
    switch (sent.outcome) {
    case ApiReply::Outcome::Accepted:
        co_await m_localDb.markAsSynced(id);
        if (!self)
            co_return result;
        Diagnostics::print(
            QStringLiteral("Marked record as synced in local database, original timestamp preserved: ") +
            timestampText);
        record.isSynced = true;
        result.status = ResultStatus::Success;
        result.message = type == QLatin1String("time_in")
                             ? QStringLiteral("Check-in recorded and synced with server")
                             : QStringLiteral("Check-out recorded and synced with server");
        break;
    case ApiReply::Outcome::Refused:
        result.message = u"Server error: " + sent.message + u'.' + savedLaterSuffix;
        break;
    case ApiReply::Outcome::HttpError:
        result.message =
            u"Connection error: HTTP " + QString::number(sent.statusCode) + u'.' + savedLaterSuffix;
        break;
    case ApiReply::Outcome::NoReply:
    case ApiReply::Outcome::BadBody:
        Diagnostics::print(QStringLiteral("Exception during sync: ") + sent.error());
        result.message = u"Connection error: " + sent.error() + u'.' + savedLaterSuffix;
        break;
    }
    m_recordsBeingSent.remove(id);
    result.record = record;
    co_return result;
}

void NetworkAwareAttendanceManager::rememberTapInSettings(const QString &employeeId, const QString &type,
                                                          const QDateTime &time)
{
    // One write to disk for all of them: each is a file replace with fsync.
    QVariantMap values{{SettingsKeys::lastRecordedEmployeeId, employeeId}};
    if (type == QLatin1String("time_in")) {
        values.insert(SettingsKeys::isTimeInMarked, true);
        values.insert(SettingsKeys::timeInTimestamp, DateTimeFormat::toTimestampText(time));
        values.insert(SettingsKeys::hasCheckedOutToday, false);
    } else if (type == QLatin1String("time_out")) {
        values.insert(SettingsKeys::hasCheckedOutToday, true);
    }
    if (m_settings.writeAll(values))
        Diagnostics::print(
            QStringLiteral("Updated settings for %1 at %2").arg(type, DateTimeFormat::toTimestampText(time)));
    else
        Diagnostics::print(QStringLiteral("Error updating settings for %1: could not write %2")
                               .arg(type, values.keys().join(QStringLiteral(", "))));
}

QCoro::Task<bool> NetworkAwareAttendanceManager::isConnected()
{
    QPointer<NetworkAwareAttendanceManager> self(this);
    const Reachability::Check check = co_await m_reachability.check();
    if (!self)
        co_return check.reachable;
    if (!check.pingError.isEmpty())
        Diagnostics::print(QStringLiteral("Network connectivity check failed: ") + check.pingError);
    // A ping that set out before the connection went away must not report it back.
    m_isOnline = check.reachable && m_reachability.hasConnection();
    co_return m_isOnline;
}

// ---- connectivity and sync ----------------------------------------------------------------------

void NetworkAwareAttendanceManager::start()
{
    if (isStarted())
        return;
    initNetworkMonitoring();
    setupPeriodicSync();
}

void NetworkAwareAttendanceManager::initNetworkMonitoring()
{
    ConnectivityService &connectivity = m_reachability.connectivity();
    const auto handle = [this](ConnectionKind kind) {
        m_background.start(QStringLiteral("Error handling connectivity change"),
                           handleConnectivityChange(kind));
    };
    // The current kind first, then every change.
    handle(connectivity.currentKind());
    m_connectivitySubscription = connect(&connectivity, &ConnectivityService::kindChanged, this, handle);
    Diagnostics::print(QStringLiteral("Network monitoring initialized"));
}

QCoro::Task<> NetworkAwareAttendanceManager::handleConnectivityChange(ConnectionKind kind)
{
    QPointer<NetworkAwareAttendanceManager> self(this);
    const bool previous = m_isOnline;
    if (kind == ConnectionKind::None) {
        m_isOnline = false;
    } else {
        const bool online = co_await isConnected();
        if (!self)
            co_return;
        m_isOnline = online;
        if (!previous && m_isOnline) {
            Diagnostics::print(QStringLiteral("Connection restored, syncing pending records"));
            const AttendanceResult result = co_await syncPendingRecords();
            if (!self)
                co_return;
            m_syncCompletionListeners.notify(result);
        }
    }
    if (m_isOnline != previous) {
        Diagnostics::print(QStringLiteral("Network status changed: %1").arg(m_isOnline ? u"true" : u"false"));
        m_networkStatusListeners.notify(m_isOnline);
    }
}

void NetworkAwareAttendanceManager::setupPeriodicSync()
{
    m_syncTimer = new QTimer(this);
    m_syncTimer->setObjectName(QStringLiteral("syncTimer"));
    m_syncTimer->setInterval(syncInterval());
    connect(m_syncTimer, &QTimer::timeout, this, [this] {
        if (m_isOnline && !m_isSyncing)
            m_background.start(QStringLiteral("Error in periodic sync"), onSyncTimer());
    });
    m_syncTimer->start();
    Diagnostics::print(QStringLiteral("Periodic sync timer set up with interval: %1 s")
                           .arg(QString::number(static_cast<double>(syncInterval().count()) / 1000.0)));
}

QCoro::Task<> NetworkAwareAttendanceManager::onSyncTimer()
{
    QPointer<NetworkAwareAttendanceManager> self(this);
    Diagnostics::print(QStringLiteral("Periodic sync timer triggered"));
    const AttendanceResult result = co_await syncPendingRecords();
    if (self)
        m_syncCompletionListeners.notify(result);
}

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::syncPendingRecords()
{
    if (m_isSyncing)
        co_return infoResult(QStringLiteral("Sync already in progress"));
    QPointer<NetworkAwareAttendanceManager> self(this);
    m_isSyncing = true;
    AttendanceResult result;
    try {
        result = co_await runSync();
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        Diagnostics::print(QStringLiteral("Error during sync operation: ") + error);
        result = {.status = ResultStatus::Error, .message = u"Error during sync: " + error, .syncedCount = 0};
    }
    if (self)
        m_isSyncing = false;
    co_return result;
}

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::runSync()
{
    QPointer<NetworkAwareAttendanceManager> self(this);
    const bool connected = co_await isConnected();
    if (!self)
        co_return {};
    if (!connected)
        co_return infoResult(
            QStringLiteral("No network connection. Records will sync automatically when online."));

    const QList<AttendanceRecord> unsynced = co_await m_localDb.getUnsyncedRecords();
    if (!self)
        co_return {};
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

    QStringList errors;
    int count = 0;
    // One record at a time, and each one's "synced" mark committed before the next request
    // leaves: a kill then sends again at most the one record whose reply was on its way.
    for (const AttendanceRecord &record : records) {
        const qint64 id = record.id.value_or(0);
        const QString timestampText = record.timestampText();
        Diagnostics::print(QStringLiteral("Syncing record ID: %1, type: %2, original timestamp: %3")
                               .arg(QString::number(id), record.type, timestampText));
        const ApiResult<> sent = co_await m_api.markAttendance(record.employeeId, record.type, timestampText);
        if (!self)
            co_return {};
        switch (sent.outcome) {
        case ApiReply::Outcome::HttpError:
            errors.append(QStringLiteral("HTTP error for record %1: %2").arg(id).arg(sent.statusCode));
            break;
        case ApiReply::Outcome::Refused:
            Diagnostics::print(QStringLiteral("Server response for record %1: %2")
                                   .arg(QString::number(id), sent.replyText()));
            errors.append(
                QStringLiteral("Server error for record %1: %2").arg(QString::number(id), sent.message));
            break;
        case ApiReply::Outcome::Accepted:
            Diagnostics::print(QStringLiteral("Server response for record %1: %2")
                                   .arg(QString::number(id), sent.replyText()));
            co_await m_localDb.markAsSynced(id);
            if (!self)
                co_return {};
            ++count;
            Diagnostics::print(QStringLiteral("Successfully synced record ID: %1 with original timestamp: %2")
                                   .arg(QString::number(id), timestampText));
            break;
        case ApiReply::Outcome::NoReply:
        case ApiReply::Outcome::BadBody:
            Diagnostics::print(
                QStringLiteral("Exception syncing record %1: %2").arg(QString::number(id), sent.error()));
            errors.append(
                QStringLiteral("Exception for record %1: %2").arg(QString::number(id), sent.error()));
            break;
        }
    }

    AttendanceResult result;
    result.status = count >= 1 ? ResultStatus::Success
                               : (errors.isEmpty() ? ResultStatus::Info : ResultStatus::PartialError);
    result.message =
        count >= 1
            ? QStringLiteral("Synced %1/%2 records with original timestamps").arg(count).arg(records.size())
            : QStringLiteral("Failed to sync records");
    result.syncedCount = count;
    result.totalCount = static_cast<int>(records.size());
    result.errors = errors;
    co_return result;
}

// ---- listeners ----------------------------------------------------------------------------------

void NetworkAwareAttendanceManager::addNetworkStatusListener(QObject *owner, NetworkStatusListener listener)
{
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

void NetworkAwareAttendanceManager::dispose()
{
    disconnect(m_connectivitySubscription);
    if (m_syncTimer) {
        m_syncTimer->stop();
        m_syncTimer->deleteLater();
        m_syncTimer = nullptr;
    }
    m_networkStatusListeners.clear();
    m_syncCompletionListeners.clear();
}
