#include "networkawareattendancemanager.h"

#include "appconfig.h"
#include "appservices.h"
#include "attendancedatabase.h"
#include "attendancerecord.h"
#include "clock.h"
#include "connectivityservice.h"
#include "datetimeformat.h"
#include "diagnostics.h"
#include "exceptiontext.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QCoroTimer>
#include <QTimer>
#include <exception>

namespace {

NetworkAwareAttendanceManager *processInstance = nullptr;

const QString kStatus = QStringLiteral("status");
const QString kMessage = QStringLiteral("message");
const QString kTimestamp = QStringLiteral("timestamp");
const QString kRecord = QStringLiteral("record");
const QString kSyncedCount = QStringLiteral("synced_count");
const QString kTotalCount = QStringLiteral("total_count");
const QString kErrors = QStringLiteral("errors");

// Counts a piece of work for isIdle() for as long as it lives (and its owner does).
struct Counted
{
    Counted(QObject *owner, int &counter) : m_owner(owner), m_counter(counter) { ++m_counter; }
    ~Counted()
    {
        if (m_owner)
            --m_counter;
    }
    Counted(const Counted &) = delete;
    Counted &operator=(const Counted &) = delete;
    QPointer<QObject> m_owner;
    int &m_counter;
};

} // namespace

// ---- SyncNotification ---------------------------------------------------------------------------

quint32 SyncNotification::colourForStatus(const QString &status)
{
    if (status == QLatin1String("success"))
        return green;
    if (status == QLatin1String("partial_success") || status == QLatin1String("info"))
        return orange;
    if (status == QLatin1String("partial_error"))
        return amber;
    return red;
}

SyncNotification SyncNotification::forResult(const AttendanceResult &result)
{
    SyncNotification notification;
    notification.text =
        result.contains(kMessage) ? result.value(kMessage).toString() : QStringLiteral("Unknown sync status");
    const QString status =
        result.contains(kStatus) ? result.value(kStatus).toString() : QStringLiteral("error");
    notification.argb = colourForStatus(status);
    if (result.value(kSyncedCount, 0).toInt() > 0)
        notification.text += QStringLiteral(" (original check-in/out times preserved)");
    return notification;
}

// ---- construction -------------------------------------------------------------------------------

NetworkAwareAttendanceManager::NetworkAwareAttendanceManager(
    SettingsStore &settings, HttpClient &http, ConnectivityService &connectivity, const QString &baseUrl,
    AttendanceDatabase &localDb, std::chrono::milliseconds syncInterval, QObject *parent)
    : QObject(parent), m_settings(settings), m_connectivity(connectivity), m_api(http, baseUrl),
      m_markAttendanceUrl(m_api.markAttendanceUrl()), m_localDb(localDb), m_syncInterval(syncInterval)
{
    initNetworkMonitoring();
    setupPeriodicSync();
}

NetworkAwareAttendanceManager::~NetworkAwareAttendanceManager()
{
    if (processInstance == this)
        processInstance = nullptr;
}

NetworkAwareAttendanceManager &NetworkAwareAttendanceManager::instance(const AppServices &services)
{
    if (!processInstance) {
        if (!services.dataDir.isEmpty() && AttendanceDatabase::dataDirectory() != services.dataDir)
            AttendanceDatabase::setDataDirectory(services.dataDir);
        // Lives for the rest of the process (never deleted).
        processInstance = new NetworkAwareAttendanceManager(
            services.settings, services.http, services.connectivity, services.config.serverBaseUrl(),
            AttendanceDatabase::instance());
    }
    return *processInstance;
}

NetworkAwareAttendanceManager *NetworkAwareAttendanceManager::existingInstance()
{
    return processInstance;
}

// ---- recording -----------------------------------------------------------------------

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::recordAttendance(QString employeeId,
                                                                              QString type)
{
    if (employeeId.isEmpty())
        co_return AttendanceResult{{kStatus, QStringLiteral("error")},
                                   {kMessage, QStringLiteral("Employee ID is required")}};

    QPointer<NetworkAwareAttendanceManager> self(this);
    Counted counted(this, m_recordings);
    const QDateTime timestamp = Clock::currentDateTime();
    const QString timestampText = DateTimeFormat::toTimestampText(timestamp);
    Diagnostics::print(QStringLiteral("Recording %1 at exact time: %2").arg(type, timestampText));

    // The row first: the tap is durable (WAL, synchronous=FULL) before the settings, whose write
    // costs a file replace with fsync and which nothing reads back. The settings are written in
    // either case, so only the order differs.
    AttendanceRecord record{std::nullopt, employeeId, type, timestamp, false};
    const DbResult<qint64> inserted = co_await m_localDb.insertRecord(record);
    if (inserted.ok()) {
        // From here until this call has its answer, a sync run leaves the record alone.
        m_recordsBeingSent.insert(*inserted.value);
        Diagnostics::print(QStringLiteral("Saved attendance record locally with ID: %1, timestamp: %2")
                               .arg(QString::number(*inserted.value), timestampText));
    }
    co_await updateSharedPreferences(employeeId, type, timestamp);
    if (!self)
        co_return AttendanceResult{};
    if (!inserted.ok()) {
        Diagnostics::print(QStringLiteral("Error recording attendance: ") + inserted.error);
        co_return AttendanceResult{
            {kStatus, QStringLiteral("error")},
            {kMessage, QString(QStringLiteral("Error saving attendance record: ") + inserted.error)},
            {kTimestamp, timestamp}};
    }
    record.id = *inserted.value;
    const qint64 id = *record.id;

    AttendanceResult result{{kTimestamp, timestamp}};
    const bool connected = co_await isConnected();
    if (!self)
        co_return result;
    if (!connected) {
        m_recordsBeingSent.remove(id);
        result.insert(kStatus, QStringLiteral("partial_success"));
        result.insert(
            kMessage,
            QStringLiteral(
                "No network connection. Saved locally and will sync when online with original timestamp."));
        result.insert(kRecord, QVariant::fromValue(record));
        co_return result;
    }

    const JsonReplyOutcome outcome = co_await m_api.markAttendance(employeeId, type, timestampText);
    if (!self)
        co_return result;
    switch (outcome.kind) {
    case JsonReplyOutcome::Kind::Accepted: {
        co_await m_localDb.markAsSynced(id);
        if (!self)
            co_return result;
        Diagnostics::print(
            QStringLiteral("Marked record as synced in local database, original timestamp preserved: ") +
            timestampText);
        record.isSynced = true;
        result.insert(kStatus, QStringLiteral("success"));
        result.insert(kMessage, type == QLatin1String("time_in")
                                    ? QStringLiteral("Check-in recorded and synced with server")
                                    : QStringLiteral("Check-out recorded and synced with server"));
        break;
    }
    case JsonReplyOutcome::Kind::Refused:
        result.insert(kStatus, QStringLiteral("partial_success"));
        result.insert(
            kMessage,
            QStringLiteral("Server error: %1. Saved locally and will sync later with original timestamp.")
                .arg(outcome.message));
        break;
    case JsonReplyOutcome::Kind::HttpFailure:
        result.insert(kStatus, QStringLiteral("partial_success"));
        result.insert(
            kMessage,
            QStringLiteral(
                "Connection error: HTTP %1. Saved locally and will sync later with original timestamp.")
                .arg(outcome.statusCode));
        break;
    case JsonReplyOutcome::Kind::Exception:
        Diagnostics::print(QStringLiteral("Exception during sync: ") + outcome.error);
        result.insert(kStatus, QStringLiteral("partial_success"));
        result.insert(
            kMessage,
            QStringLiteral("Connection error: %1. Saved locally and will sync later with original timestamp.")
                .arg(outcome.error));
        break;
    }
    m_recordsBeingSent.remove(id);
    result.insert(kRecord, QVariant::fromValue(record));
    co_return result;
}

QCoro::Task<void> NetworkAwareAttendanceManager::updateSharedPreferences(QString employeeId, QString type,
                                                                         QDateTime time)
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
    co_return;
}

QCoro::Task<bool> NetworkAwareAttendanceManager::isConnected()
{
    QPointer<NetworkAwareAttendanceManager> self(this);
    if (m_connectivity.currentKind() == ConnectionKind::None) {
        m_isOnline = false;
        co_return false;
    }
    const PingOutcome ping = co_await m_api.checkReachable();
    if (!self)
        co_return ping.reachable;
    if (!ping.error.isEmpty())
        Diagnostics::print(QStringLiteral("Network connectivity check failed: ") + ping.error);
    m_isOnline = ping.reachable;
    co_return m_isOnline;
}

// ---- connectivity and sync -----------------------------------------------------------

void NetworkAwareAttendanceManager::initNetworkMonitoring()
{
    // Step 1: the current kind, handled without a waiter.
    handleConnectivityChange(m_connectivity.currentKind());
    m_connectivitySubscription = connect(&m_connectivity, &ConnectivityService::kindChanged, this,
                                         [this](ConnectionKind kind) { handleConnectivityChange(kind); });
    Diagnostics::print(QStringLiteral("Network monitoring initialized"));
}

QCoro::Task<void> NetworkAwareAttendanceManager::handleConnectivityChange(ConnectionKind kind)
{
    QPointer<NetworkAwareAttendanceManager> self(this);
    Counted counted(this, m_backgroundTasks);
    try {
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
            Diagnostics::print(
                QStringLiteral("Network status changed: %1").arg(m_isOnline ? u"true" : u"false"));
            m_networkStatusListeners.notify(m_isOnline);
        }
    } catch (...) {
        Diagnostics::print(QStringLiteral("Error handling connectivity change: ") +
                           exceptionText(std::current_exception()));
    }
}

void NetworkAwareAttendanceManager::setupPeriodicSync()
{
    m_syncTimer = new QTimer(this);
    m_syncTimer->setInterval(m_syncInterval);
    connect(m_syncTimer, &QTimer::timeout, this, [this] { onSyncTimer(); });
    m_syncTimer->start();
    Diagnostics::print(QStringLiteral("Periodic sync timer set up with interval: %1 s")
                           .arg(QString::number(static_cast<double>(m_syncInterval.count()) / 1000.0)));
}

QCoro::Task<void> NetworkAwareAttendanceManager::onSyncTimer()
{
    if (!m_isOnline || m_isSyncing)
        co_return;
    QPointer<NetworkAwareAttendanceManager> self(this);
    Counted counted(this, m_backgroundTasks);
    Diagnostics::print(QStringLiteral("Periodic sync timer triggered"));
    const AttendanceResult result = co_await syncPendingRecords();
    if (self)
        m_syncCompletionListeners.notify(result);
}

QCoro::Task<AttendanceResult> NetworkAwareAttendanceManager::syncPendingRecords()
{
    if (m_isSyncing)
        co_return AttendanceResult{{kStatus, QStringLiteral("info")},
                                   {kMessage, QStringLiteral("Sync already in progress")},
                                   {kSyncedCount, 0}};
    QPointer<NetworkAwareAttendanceManager> self(this);
    m_isSyncing = true;
    AttendanceResult result;
    try {
        result = co_await runSync();
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        Diagnostics::print(QStringLiteral("Error during sync operation: ") + error);
        result = AttendanceResult{{kStatus, QStringLiteral("error")},
                                  {kMessage, QString(QStringLiteral("Error during sync: ") + error)},
                                  {kSyncedCount, 0}};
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
        co_return AttendanceResult{
            {kStatus, QStringLiteral("info")},
            {kMessage, QStringLiteral("No network connection. Records will sync automatically when online.")},
            {kSyncedCount, 0}};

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
        co_return AttendanceResult{{kStatus, QStringLiteral("info")},
                                   {kMessage, QStringLiteral("No pending records to sync")},
                                   {kSyncedCount, 0}};

    QStringList errors;
    int count = 0;
    // Each request is waited for before the next starts. The next request is started as soon as
    // the previous reply is in, and the previous record is marked as synchronised (a durable
    // commit, one fsync) while it travels, so the disk and the network wait side by side.
    auto send = [this](const AttendanceRecord &record) {
        Diagnostics::print(
            QStringLiteral("Syncing record ID: %1, type: %2, original timestamp: %3")
                .arg(QString::number(record.id.value_or(0)), record.type, record.timestampText()));
        return m_api.markAttendance(record.employeeId, record.type, record.timestampText());
    };
    std::optional<QCoro::Task<JsonReplyOutcome>> inFlight;
    inFlight.emplace(send(records.first()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const AttendanceRecord &record = records[i];
        const qint64 id = record.id.value_or(0);
        const QString timestampText = record.timestampText();
        const JsonReplyOutcome outcome = co_await std::move(*inFlight);
        inFlight.reset();
        if (!self)
            co_return {};
        if (i + 1 < records.size())
            inFlight.emplace(send(records[i + 1]));
        switch (outcome.kind) {
        case JsonReplyOutcome::Kind::HttpFailure:
            errors.append(QStringLiteral("HTTP error for record %1: %2").arg(id).arg(outcome.statusCode));
            break;
        case JsonReplyOutcome::Kind::Refused:
            Diagnostics::print(QStringLiteral("Server response for record %1: %2")
                                   .arg(QString::number(id), outcome.replyText()));
            errors.append(
                QStringLiteral("Server error for record %1: %2").arg(QString::number(id), outcome.message));
            break;
        case JsonReplyOutcome::Kind::Accepted:
            Diagnostics::print(QStringLiteral("Server response for record %1: %2")
                                   .arg(QString::number(id), outcome.replyText()));
            // QNetworkAccessManager hands a new request to its HTTP thread from this thread's
            // event loop; one turn of the loop lets the next request leave before the commit
            // (a synchronous fsync) holds this thread.
            if (inFlight)
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self)
                co_return {};
            co_await m_localDb.markAsSynced(id);
            if (!self)
                co_return {};
            ++count;
            Diagnostics::print(QStringLiteral("Successfully synced record ID: %1 with original timestamp: %2")
                                   .arg(QString::number(id), timestampText));
            break;
        case JsonReplyOutcome::Kind::Exception:
            Diagnostics::print(
                QStringLiteral("Exception syncing record %1: %2").arg(QString::number(id), outcome.error));
            errors.append(
                QStringLiteral("Exception for record %1: %2").arg(QString::number(id), outcome.error));
            break;
        }
    }

    AttendanceResult result;
    result.insert(kStatus,
                  count >= 1 ? QStringLiteral("success")
                             : (errors.isEmpty() ? QStringLiteral("info") : QStringLiteral("partial_error")));
    result.insert(
        kMessage,
        count >= 1
            ? QStringLiteral("Synced %1/%2 records with original timestamps").arg(count).arg(records.size())
            : QStringLiteral("Failed to sync records"));
    result.insert(kSyncedCount, count);
    result.insert(kTotalCount, static_cast<int>(records.size()));
    result.insert(kErrors, errors);
    co_return result;
}

// ---- listeners ----------------------------------------------------------------------------------

void NetworkAwareAttendanceManager::addNetworkStatusListener(const void *key, NetworkStatusListener listener)
{
    m_networkStatusListeners.add(key, std::move(listener));
}

void NetworkAwareAttendanceManager::removeNetworkStatusListener(const void *key)
{
    m_networkStatusListeners.remove(key);
}

void NetworkAwareAttendanceManager::addSyncCompletionListener(const void *key,
                                                              SyncCompletionListener listener)
{
    m_syncCompletionListeners.add(key, std::move(listener));
}

void NetworkAwareAttendanceManager::removeSyncCompletionListener(const void *key)
{
    m_syncCompletionListeners.remove(key);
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
    m_disposed = true;
}
