// The lock screen's side of the offline queue: when it is offline, and when it sends.
#include "account/appservices.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "core/backgroundwork.h"
#include "core/connectivityservice.h"
#include "core/orderedjsonobject.h"
#include "core/timings.h"
#include "signin/lockscreenstate.h"
#include "signin/offlineloginqueue.h"

#include <QPointer>
#include <QTimer>

void LockScreenState::saveOfflineLogin(const OrderedJsonObject &record)
{
    m_services.offlineLogins.save(record, OfflineLoginQueue::Pruning::DropExpired);
}

void LockScreenState::syncOfflineLoginsInBackground()
{
    m_services.background.start(QStringLiteral("Error in sync process"), syncOfflineLogins());
}

QCoro::Task<> LockScreenState::syncOfflineLogins()
{
    if (m_services.offlineLogins.pendingEntries().isEmpty())
        co_return;
    checkConnectivity();
    if (m_isOfflineMode)
        co_return;
    QPointer<LockScreenState> self(this);
    // During another screen's sync this waits for it and then runs once more.
    const OfflineLoginQueue::SyncOutcome outcome = co_await m_services.offlineLogins.sync(m_api);
    if (self && outcome.kept > 0)
        scheduleRetry();
}

std::chrono::milliseconds LockScreenState::retryDelayFor(int retryCount, const Timings &timings)
{
    // 2^12 units already pass the cap; stop doubling before the number overflows.
    const qint64 factor = qint64(1) << std::min(retryCount, 40);
    return std::min<std::chrono::milliseconds>(timings.offlineRetryUnit * factor, timings.offlineRetryCap);
}

void LockScreenState::scheduleRetry()
{
    ++m_retryCount;
    m_retryTimer->start(retryDelayFor(m_retryCount, m_services.timings));
}

std::optional<std::chrono::milliseconds> LockScreenState::pendingRetryDelay() const
{
    if (!m_retryTimer->isActive())
        return std::nullopt;
    return m_retryTimer->intervalAsDuration();
}

void LockScreenState::setOfflineMode(bool offline)
{
    m_isOfflineMode = offline;
    if (!offline)
        m_unlockFailure.clear();
    emit changed();
}

void LockScreenState::checkConnectivity()
{
    setOfflineMode(!m_services.reachability.hasConnection());
    if (!m_isOfflineMode)
        m_services.background.start(QStringLiteral("Error checking connectivity"),
                                    validateActualConnectivity());
}

void LockScreenState::setupConnectivityListener()
{
    connect(&m_services.connectivity, &ConnectivityService::kindChanged, this, [this](ConnectionKind kind) {
        m_services.background.start(QStringLiteral("Error handling connectivity change"),
                                    onConnectionChanged(kind));
    });
    // The attendance manager's flag, whoever moved it (its own pings while the server is away
    // included): a server that comes back on a steady connection ends offline mode too.
    connect(&m_services.attendance, &NetworkAwareAttendanceManager::onlineChanged, this, [this](bool online) {
        setOfflineMode(!online);
        if (online)
            syncOfflineLoginsInBackground();
    });
}

QCoro::Task<> LockScreenState::onConnectionChanged(ConnectionKind kind)
{
    setOfflineMode(kind == ConnectionKind::None);
    if (kind == ConnectionKind::None)
        co_return;
    QPointer<LockScreenState> self(this);
    co_await validateActualConnectivity();
    if (self && !m_isOfflineMode)
        syncOfflineLoginsInBackground();
}

QCoro::Task<> LockScreenState::validateActualConnectivity()
{
    QPointer<LockScreenState> self(this);
    // Through the manager, so the calendar page's pill and this screen share one opinion.
    const bool reachable = co_await m_services.attendance.isConnected();
    if (self && !reachable)
        setOfflineMode(true);
}
