#include "router.h"
#include "routes.h"

void addIpRoute(Router &router)
{
    // Stands in for the public IP echo services: the caller's address as plain text.
    router.add("GET", QStringLiteral("/ip"), [](const HttpRequest &request) {
        bool mapped = false;
        const QHostAddress v4(request.remoteAddress.toIPv4Address(&mapped));
        const QString text = mapped ? v4.toString() : request.remoteAddress.toString();
        return HttpReply{200, QByteArrayLiteral("text/plain; charset=utf-8"), text.toUtf8(), {}};
    });
}
