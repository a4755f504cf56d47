#include "core/connectivityservice.h"

#ifdef Q_OS_LINUX
#include "core/linkchangewatch.h"
#endif

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTimer>

namespace {
constexpr int interfacePollMs = 5000;

ConnectionKind kindOfInterface(const QNetworkInterface &interface)
{
    switch (interface.type()) {
    case QNetworkInterface::Ethernet:
        return ConnectionKind::Ethernet;
    case QNetworkInterface::Wifi:
        return ConnectionKind::Wifi;
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee802154:
    case QNetworkInterface::SixLoWPAN:
        return ConnectionKind::Mobile;
    case QNetworkInterface::Virtual:
    case QNetworkInterface::Ppp:
        return ConnectionKind::Vpn;
    default:
        return ConnectionKind::Other;
    }
}

ConnectionKind kindOfMedium(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectionKind::Ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectionKind::Wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectionKind::Mobile;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return ConnectionKind::Bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return ConnectionKind::Other;
}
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

SystemConnectivityService::SystemConnectivityService(QObject *parent) : ConnectivityService(parent) {}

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
    m_useNetworkInformation =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (m_useNetworkInformation) {
        auto *information = QNetworkInformation::instance();
        connect(information, &QNetworkInformation::reachabilityChanged, this,
                &SystemConnectivityService::refresh);
        connect(information, &QNetworkInformation::transportMediumChanged, this,
                &SystemConnectivityService::refresh);
    } else {
        m_pollTimer = new QTimer(this);
        connect(m_pollTimer, &QTimer::timeout, this, &SystemConnectivityService::refresh);
        m_pollTimer->start(interfacePollMs);
    }
    m_kind = readKind();
}

ConnectionKind SystemConnectivityService::readKind() const
{
    if (m_useNetworkInformation) {
        const auto *information = QNetworkInformation::instance();
        if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
            return ConnectionKind::None;
        return kindOfMedium(information->transportMedium());
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return kindOfInterface(interface);
    }
    return ConnectionKind::None;
}

void SystemConnectivityService::refresh()
{
    const ConnectionKind kind = readKind();
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged(kind);
}
