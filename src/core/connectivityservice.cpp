#include "core/connectivityservice.h"

#include "core/networkmodule.h"
#include "core/networkstack.h"

#ifdef Q_OS_LINUX
#include "core/linkchangewatch.h"
#endif

#include <QPointer>
#include <QTimer>

namespace {
constexpr int interfacePollMs = 5000;
} // namespace

QString connectionKindName(ConnectionKind kind)
{
    switch (kind) {
    case ConnectionKind::None:
        return QStringLiteral("none");
    case ConnectionKind::Wifi:
        return QStringLiteral("wifi");
    case ConnectionKind::Ethernet:
        return QStringLiteral("ethernet");
    case ConnectionKind::Mobile:
        return QStringLiteral("mobile");
    case ConnectionKind::Bluetooth:
        return QStringLiteral("bluetooth");
    case ConnectionKind::Vpn:
        return QStringLiteral("vpn");
    case ConnectionKind::Other:
        return QStringLiteral("other");
    }
    return {};
}

SystemConnectivityService::SystemConnectivityService(NetworkModule &network, QObject *parent)
    : ConnectivityService(parent), m_network(network)
{}

ConnectionKind SystemConnectivityService::currentKind() const
{
    // Watching starts on first use: loading a backend costs a plugin and a system bus
    // connection, which the first screen of a start need not wait for.
    if (!m_watching)
        const_cast<SystemConnectivityService *>(this)->startWatching();
    return m_kind;
}

void SystemConnectivityService::startWatching()
{
    m_watching = true;
#ifdef Q_OS_LINUX
    // The kernel's own notices: the network information backends bring GIO and a system bus
    // connection, some 4 MB of a running page, for the same news.
    if (auto *watch = LinkChangeWatch::open(this)) {
        connect(watch, &LinkChangeWatch::changed, this, &SystemConnectivityService::refresh);
        m_kind = readKind();
        return;
    }
#endif
    NetworkStack *stack = m_network.stack();
    const QPointer<SystemConnectivityService> self(this);
    if (!stack || !stack->watchNetworkInformation([self] {
            if (self)
                self->refresh();
        })) {
        m_pollTimer = new QTimer(this);
        connect(m_pollTimer, &QTimer::timeout, this, &SystemConnectivityService::refresh);
        m_pollTimer->start(interfacePollMs);
    }
    m_kind = readKind();
}

ConnectionKind SystemConnectivityService::readKind() const
{
    // Without the network module the connection is unknown: requests go out and say why they
    // fail rather than waiting for a connection that is never seen.
    const NetworkStack *stack = m_network.stack();
    return stack ? stack->connectionKind() : ConnectionKind::Other;
}

void SystemConnectivityService::refresh()
{
    const ConnectionKind kind = readKind();
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged(kind);
}
