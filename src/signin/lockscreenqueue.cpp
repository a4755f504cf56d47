// The lock screen's side of the offline queue: when it is offline, and when it sends.
#include "appconfig.h"
#include "appservices.h"
#include "attendanceapi.h"
#include "diagnostics.h"
#include "lockscreenstate.h"
#include "signindurations.h"

#include <QPointer>
#include <QTimer>

void LockScreenState::saveOfflineLogin(const QJsonObject &record)
{
    m_queue.save(record, OfflineLoginQueue::Pruning::DropExpired);
}

QCoro::Task<> LockScreenState::syncOfflineLogins()
{
    if (m_queue.pendingEntries().isEmpty())
        co_return;
    checkConnectivity();
    if (m_isOfflineMode)
        co_return;
    QPointer<LockScreenState> self(this);
    const OfflineLoginQueue::SyncOutcome outcome =
        co_await OfflineLoginQueue::sync(m_services.settings, m_api);
    if (self && outcome.ran && outcome.kept > 0)
        scheduleRetry();
}

std::chrono::milliseconds LockScreenState::retryDelayFor(int retryCount)
{
    const SigninDurations &durations = SigninDurations::current();
    // 2^12 units already pass the cap; stop doubling before the number overflows.
    const qint64 factor = qint64(1) << std::min(retryCount, 40);
    return std::min<std::chrono::milliseconds>(durations.offlineRetryUnit * factor,
                                               durations.offlineRetryCap);
}

void LockScreenState::scheduleRetry()
{
    ++m_retryCount;
    m_retryTimer->start(retryDelayFor(m_retryCount));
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
    emit changed();
}

void LockScreenState::checkConnectivity()
{
    setOfflineMode(m_services.connectivity.currentKind() == ConnectionKind::None);
    if (!m_isOfflineMode)
        validateActualConnectivity();
}

void LockScreenState::setupConnectivityListener()
{
    connect(&m_services.connectivity, &ConnectivityService::kindChanged, this,
            [this](ConnectionKind kind) { onConnectionChanged(kind); });
}

QCoro::Task<> LockScreenState::onConnectionChanged(ConnectionKind kind)
{
    setOfflineMode(kind == ConnectionKind::None);
    if (kind == ConnectionKind::None)
        co_return;
    QPointer<LockScreenState> self(this);
    co_await validateActualConnectivity();
    if (self && !m_isOfflineMode)
        syncOfflineLogins();
}

QCoro::Task<> LockScreenState::validateActualConnectivity()
{
    QPointer<LockScreenState> self(this);
    AttendanceApi api(m_services.http, m_services.config.serverBaseUrl());
    const bool reachable = co_await api.ping();
    if (self && !reachable)
        setOfflineMode(true);
}
