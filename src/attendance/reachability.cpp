#include "attendance/reachability.h"

#include "core/connectivityservice.h"

Reachability::Reachability(ConnectivityService &connectivity, HttpClient &http, const QString &serverBaseUrl)
    : m_connectivity(connectivity), m_api(http, serverBaseUrl)
{}

bool Reachability::hasConnection() const
{
    return m_connectivity.currentKind() != ConnectionKind::None;
}

QCoro::Task<Reachability::Check> Reachability::check() const
{
    if (!hasConnection())
        co_return Check{};
    const ApiResult<> ping = co_await m_api.ping();
    co_return Check{ping.accepted(), ping.outcome == ApiReply::Outcome::NoReply ? ping.error() : QString()};
}
