// The attendance manager's opinion of the server: the connection watch, the online flag and
// who hears of it, the backoff of pings while the server is away, and the periodic sync.
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "core/backgroundwork.h"
#include "core/guardedawait.h"
#include "core/connectivityservice.h"
#include "core/diagnostics.h"
#include "core/timings.h"

#include <QTimer>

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
    // A new connection is checked at once, and the backoff starts over.
    m_recheckTimer->stop();
    m_recheckRound = 0;
    if (kind == ConnectionKind::None) {
        takeCheck(false);
        co_return;
    }
    // Sets the flag, and after being offline runs the reconnection sync before telling anyone.
    co_await isConnected();
}

void NetworkAwareAttendanceManager::takeCheck(bool reachable)
{
    if (!reachable) {
        m_isRestoring = false;
        m_announceAfterRun = false;
        setOnline(false);
        armRecheck();
        return;
    }
    m_recheckTimer->stop();
    m_recheckRound = 0;
    if (m_isOnline || m_isRestoring)
        return;
    // Not watching (no calendar page): nothing syncs by itself, so there is nothing to wait for.
    if (!isStarted()) {
        setOnline(true);
        return;
    }
    m_isRestoring = true;
    m_background.start(QStringLiteral("Error handling connectivity change"), restoreConnection());
}

QCoro::Task<> NetworkAwareAttendanceManager::restoreConnection()
{
    Diagnostics::print(QStringLiteral("Connection restored, syncing pending records"));
    if (m_isSyncing) {
        // A run under way (the page's, the banner's) sends them; its end turns the flag on.
        m_announceAfterRun = true;
        co_return;
    }
    const AttendanceResult result = co_await guarded(this, syncPendingRecords());
    m_syncCompletionListeners.notify(result);
    finishRestoration();
}

void NetworkAwareAttendanceManager::finishRestoration()
{
    // Found away again meanwhile: that check has had its say.
    if (!std::exchange(m_isRestoring, false))
        return;
    setOnline(true);
}

void NetworkAwareAttendanceManager::setOnline(bool online)
{
    if (m_isOnline == online)
        return;
    m_isOnline = online;
    Diagnostics::print(QStringLiteral("Network status changed: %1").arg(online ? u"true" : u"false"));
    m_networkStatusListeners.notify(online);
    emit onlineChanged(online);
}

void NetworkAwareAttendanceManager::armRecheck()
{
    // Without a connection a ping is pointless; its return is a change of its own.
    if (m_recheckTimer->isActive() || !m_reachability.hasConnection())
        return;
    // Doubling stops before the number overflows; by then the cap has long been reached.
    const auto delay = m_timings.offlineRecheckFirst * (qint64(1) << std::min(m_recheckRound, 30));
    m_recheckTimer->start(std::min<std::chrono::milliseconds>(delay, m_timings.offlineRecheckCap));
}

std::optional<std::chrono::milliseconds> NetworkAwareAttendanceManager::pendingRecheckDelay() const
{
    if (!m_recheckTimer->isActive())
        return std::nullopt;
    return m_recheckTimer->intervalAsDuration();
}

void NetworkAwareAttendanceManager::recheck()
{
    ++m_recheckRound;
    m_background.start(QStringLiteral("Error checking connectivity"), isConnected());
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
    Diagnostics::print(QStringLiteral("Periodic sync timer triggered"));
    const AttendanceResult result = co_await guarded(this, syncPendingRecords());
    m_syncCompletionListeners.notify(result);
}

void NetworkAwareAttendanceManager::dispose()
{
    disconnect(m_connectivitySubscription);
    if (m_syncTimer) {
        m_syncTimer->stop();
        m_syncTimer->deleteLater();
        m_syncTimer = nullptr;
    }
    m_recheckTimer->stop();
    m_networkStatusListeners.clear();
    m_syncCompletionListeners.clear();
}
