/*
 * Decides reachability in a fixed order: no connection fails at once without asking anyone, then a
 * missing server address (built once, in the constructor), and only then is the server pinged.
 */
#include "attendance/reachability.h"

#include "core/connectivityservice.h"

Reachability::Reachability(ConnectivityService &connectivity, const AttendanceApi &api,
                           const QString &notConfigured)
    : m_connectivity(connectivity), m_api(api)
{
    if (!api.isConfigured())
        m_notConfigured = ExchangeFailure::notConfigured(
            notConfigured.isEmpty() ? QStringLiteral("The attendance server's address is not configured.")
                                    : notConfigured);
}

bool Reachability::hasConnection() const
{
    return m_connectivity.currentKind() != ConnectionKind::None;
}

QCoro::Task<Reachability::Check> Reachability::check() const
{
    if (!hasConnection())
        co_return Check{.failure = ExchangeFailure::noNetwork()};
    if (m_notConfigured)
        co_return Check{.failure = m_notConfigured};
    const ApiResult<> ping = co_await m_api.ping();
    // pingError carries the ping's error only when no reply came; an HTTP or body failure leaves
    // it empty and is told through failure alone.
    co_return Check{ping.accepted(), ping.outcome == ApiReply::Outcome::NoReply ? ping.error() : QString(),
                    ping.failure};
}
