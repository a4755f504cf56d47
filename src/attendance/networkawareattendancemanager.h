#pragma once

#include "attendanceapi.h"
#include "listenerlist.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>

class AttendanceDatabase;
class ConnectivityService;
class HttpClient;
class QTimer;
class SettingsStore;
struct AppServices;
enum class ConnectionKind;

// The result map of recording and synchronisation: "status", "message" and, as
// applicable, "timestamp" (QDateTime), "record" (AttendanceRecord), "synced_count",
// "total_count", "errors" (QStringList).
using AttendanceResult = QVariantMap;

// What a message bar shows for an AttendanceResult (showSyncNotification); the
// widget part lives in the GUI layer (gui/attendance/syncnotification.h).
struct SyncNotification
{
    static constexpr int durationMs = 3000;
    static constexpr quint32 green = 0xFF4CAF50;
    static constexpr quint32 orange = 0xFFFF9800;
    static constexpr quint32 amber = 0xFFFFC107;
    static constexpr quint32 red = 0xFFF44336;

    QString text;
    quint32 argb = red;

    static SyncNotification forResult(const AttendanceResult &result);
    static quint32 colourForStatus(const QString &status);
};

// The one object through which the calendar page records attendance (Parts 3.3, 3.4).
// Offline first: a tap is stored (durably) in the local table before anything is sent, then
// sent at once when the server answers its ping, otherwise by a later sync run, always with the
// moment of the tap as its timestamp.
//
// A process-wide singleton in the app (instance()); tests construct their own with injected
// services. It must outlive the operations it has started (the singleton does).
class NetworkAwareAttendanceManager : public QObject
{
    Q_OBJECT

public:
    using NetworkStatusListener = ListenerList<bool>::Callback;
    using SyncCompletionListener = ListenerList<AttendanceResult>::Callback;

    static constexpr std::chrono::milliseconds defaultSyncInterval{300'000};

    NetworkAwareAttendanceManager(SettingsStore &settings, HttpClient &http,
                                  ConnectivityService &connectivity, const QString &baseUrl,
                                  AttendanceDatabase &localDb,
                                  std::chrono::milliseconds syncInterval = defaultSyncInterval,
                                  QObject *parent = nullptr);
    ~NetworkAwareAttendanceManager() override;

    // The process-wide manager, created on first use from the app's services (which also tells
    // AttendanceDatabase its data folder if nobody has). Later calls return the same object.
    static NetworkAwareAttendanceManager &instance(const AppServices &services);
    // The process-wide manager if it has been created, else null.
    static NetworkAwareAttendanceManager *existingInstance();

    // Stores the tap, then sends it when reachable. Never fails: every outcome is a result map.
    QCoro::Task<AttendanceResult> recordAttendance(QString employeeId, QString type);
    // Connection kind, then ping (5 s); sets the online flag.
    QCoro::Task<bool> isConnected();
    // Sends every waiting record, oldest first, one at a time. Records that
    // recordAttendance is still sending are left to it.
    QCoro::Task<AttendanceResult> syncPendingRecords();

    // Listeners are identified by a key (usually the registering object): adding a key that is
    // already registered does nothing, removing an absent key does nothing.
    void addNetworkStatusListener(const void *key, NetworkStatusListener listener);
    void removeNetworkStatusListener(const void *key);
    void addSyncCompletionListener(const void *key, SyncCompletionListener listener);
    void removeSyncCompletionListener(const void *key);

    // Stops the connectivity watch and the timer and drops the listeners; recording,
    // isConnected and explicit sync runs keep working.
    void dispose();

    bool isOnline() const { return m_isOnline; }
    bool isSyncing() const { return m_isSyncing; }
    bool isDisposed() const { return m_disposed; }
    std::chrono::milliseconds syncInterval() const { return m_syncInterval; }
    QString markAttendanceUrl() const { return m_markAttendanceUrl; }
    // Work started without a waiter (connection changes, timer ticks) still running; for tests.
    int backgroundTaskCount() const { return m_backgroundTasks; }
    // Recordings and sync runs under way; for tests and benchmarks.
    bool isIdle() const
    {
        return m_backgroundTasks == 0 && !m_isSyncing && m_recordsBeingSent.isEmpty() && m_recordings == 0;
    }

private:
    QCoro::Task<void> updateSharedPreferences(QString employeeId, QString type, QDateTime time);
    void initNetworkMonitoring();
    QCoro::Task<void> handleConnectivityChange(ConnectionKind kind);
    void setupPeriodicSync();
    QCoro::Task<void> onSyncTimer();
    QCoro::Task<AttendanceResult> runSync();

    SettingsStore &m_settings;
    ConnectivityService &m_connectivity;
    AttendanceApi m_api;

    // Endpoint addresses and state.
    QString m_markAttendanceUrl;
    QMetaObject::Connection m_connectivitySubscription;
    AttendanceDatabase &m_localDb;
    bool m_isSyncing = false;
    bool m_isOnline = false;
    QTimer *m_syncTimer = nullptr;
    std::chrono::milliseconds m_syncInterval;
    ListenerList<bool> m_networkStatusListeners{QStringLiteral("network status listener")};
    ListenerList<AttendanceResult> m_syncCompletionListeners{QStringLiteral("sync completion listener")};

    // Ours: ids of records recordAttendance has stored and is still sending, which a sync run
    // leaves alone so a record is never sent twice by our own doing.
    QSet<qint64> m_recordsBeingSent;
    int m_recordings = 0;
    int m_backgroundTasks = 0;
    bool m_disposed = false;
};
