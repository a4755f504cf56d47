/*
 * Dispatches each request by exact path, then by exact method, to the handler registered for that
 * pair.
 */
#include "router.h"

// Registering the same method and path again replaces the earlier handler.
void Router::add(const QByteArray &method, const QString &path, Handler handler)
{
    m_routes[path].insert(method, std::move(handler));
}

// Matching is exact, so a trailing slash makes a different path.
HttpReply Router::handle(const HttpRequest &request) const
{
    const auto route = m_routes.constFind(request.path);
    if (route == m_routes.constEnd())
        return errorReply(404, QStringLiteral("No such endpoint: ") + request.path);
    const auto handler = route->constFind(request.method);
    if (handler == route->constEnd())
        return errorReply(405, QStringLiteral("Method not allowed: ") + QString::fromLatin1(request.method));
    return (*handler)(request);
}
