#pragma once

#include "attendance/attendanceapi.h"
#include "attendance/attendanceresult.h"
#include "core/exchangefailure.h"
#include "core/listenerlist.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <optional>

class AttendanceDatabase;
class BackgroundWork;
class AccountStore;
class HttpClient;
class ProxySignIn;
class QTimer;
class Reachability;
class SettingsStore;
struct Timings;
enum class ConnectionKind;

// The one object through which the calendar page records attendance. Offline first: a tap is
// stored (durably) in the local table before anything is sent, then sent at once when the
// server answers its ping, otherwise by a later sync run, always with the moment of the tap as
// its timestamp.
//
// One per process, built by main(). While started (start() .. dispose()) it watches the
// connection and syncs on a timer; recording and explicit sync runs work at any time.
//
// The online flag follows every check (isConnected, whoever asks). While a check finds the
// server away, it is pinged again on a backoff (Timings::offlineRecheckFirst, doubling up to
// offlineRecheckCap). A way back to online, while started, first syncs the waiting records and
// only then turns the flag and tells the listeners.
class NetworkAwareAttendanceManager : public QObject
{
    Q_OBJECT

public:
    using NetworkStatusListener = ListenerList<bool>::Callback;
    using SyncCompletionListener = ListenerList<AttendanceResult>::Callback;

    // accounts tells who is signed in: a sync counts only their records.
    NetworkAwareAttendanceManager(SettingsStore &settings, const AccountStore &accounts, HttpClient &http,
                                  const AttendanceApi &api, Reachability &reachability,
                                  AttendanceDatabase &localDb, BackgroundWork &background,
                                  const Timings &timings, QObject *parent = nullptr);

    // Stores the tap, then sends it when reachable. Never fails: every outcome is a result.
    QCoro::Task<AttendanceResult> recordAttendance(QString employeeId, QString type);
    // Connection kind, then ping: whether the server answers now. Moves the online flag (see
    // above), so every change reaches the listeners.
    QCoro::Task<bool> isConnected();
    // Sends every waiting record, oldest first, one at a time. Records that
    // recordAttendance is still sending are left to it. A record whose request went out
    // without an answer taken (a kill, a lost reply) is first looked up in the server's log.
    // The result counts only the signed-in employee's records; the others are sent silently.
    QCoro::Task<AttendanceResult> syncPendingRecords();

    // Listeners belong to an owner and are forgotten when it is destroyed; adding an owner
    // that is already registered does nothing, removing an absent one does nothing.
    void addNetworkStatusListener(QObject *owner, NetworkStatusListener listener);
    void removeNetworkStatusListener(const QObject *owner);
    void addSyncCompletionListener(QObject *owner, SyncCompletionListener listener);
    void removeSyncCompletionListener(const QObject *owner);

    // Starts the connectivity watch (handling the current kind at once) and the periodic sync;
    // again after dispose() it re-arms both.
    void start();
    // Stops the connectivity watch and the timer and drops the listeners; recording,
    // isConnected and explicit sync runs keep working.
    void dispose();

    // Whether a record belongs to the signed-in employee (every record when nobody is): only
    // theirs are counted and told on screen.
    bool isSignedInEmployee(const QString &employeeId) const;

    bool isOnline() const { return m_isOnline; }
    // Why the latest check or send failed, in the employee's words; nothing since one succeeded.
    std::optional<ExchangeFailure> lastFailure() const { return m_lastFailure; }
    // The proxy sign-in of the client the manager sends with (SYNC NOW is the employee's request).
    ProxySignIn &proxySignIn() const { return m_proxySignIn; }
    bool isSyncing() const { return m_isSyncing; }
    bool isStarted() const { return m_syncTimer != nullptr; }
    // The wait before the next ping while the server is away, or nothing.
    std::optional<std::chrono::milliseconds> pendingRecheckDelay() const;
    std::chrono::milliseconds syncInterval() const;
    QString markAttendanceUrl() const { return m_api.markAttendanceUrl(); }
    // No recording, sync run or background work under way; for tests and benchmarks.
    bool isIdle() const;

signals:
    // Every change of the online flag, after the network status listeners (which dispose()
    // drops; a connection made to this signal lasts as long as its receiver).
    void onlineChanged(bool online);
    void lastFailureChanged();

private:
    void rememberTapInSettings(const QString &employeeId, const QString &type, const QDateTime &time);
    // Sets the durable "being sent" mark, then sends the record.
    QCoro::Task<ApiResult<>> send(AttendanceRecord record);
    void setLastFailure(std::optional<ExchangeFailure> failure);
    // The server took what was sent: the time is kept for support.
    void rememberSuccessfulSync();

    void initNetworkMonitoring();
    QCoro::Task<> handleConnectivityChange(ConnectionKind kind);
    void setupPeriodicSync();
    QCoro::Task<> onSyncTimer();
    QCoro::Task<AttendanceResult> runSync();

    // What a check found: the flag goes off at once; on again after the reconnection sync.
    void takeCheck(bool reachable);
    QCoro::Task<> restoreConnection();
    void finishRestoration();
    void setOnline(bool online);
    void armRecheck();
    void recheck();

    SettingsStore &m_settings;
    const AccountStore &m_accounts;
    ProxySignIn &m_proxySignIn;
    const AttendanceApi &m_api;
    Reachability &m_reachability;
    AttendanceDatabase &m_localDb;
    BackgroundWork &m_background;
    const Timings &m_timings;

    QMetaObject::Connection m_connectivitySubscription;
    bool m_isSyncing = false;
    bool m_isOnline = false;
    std::optional<ExchangeFailure> m_lastFailure;
    QTimer *m_syncTimer = nullptr;
    QTimer *m_recheckTimer;
    // Pings while the server is away so far: the next waits first * 2^round, at most the cap.
    int m_recheckRound = 0;
    // The server answered again; the flag turns on once the reconnection sync has run.
    bool m_isRestoring = false;
    // The reconnection found a sync run under way: that run's end turns the flag on.
    bool m_announceAfterRun = false;
    ListenerList<bool> m_networkStatusListeners{QStringLiteral("network status listener")};
    ListenerList<AttendanceResult> m_syncCompletionListeners{QStringLiteral("sync completion listener")};

    // Ids of records recordAttendance has stored and is still sending, which a sync run
    // leaves alone so a record is never sent twice by our own doing.
    QSet<qint64> m_recordsBeingSent;
    int m_recordings = 0;
};
