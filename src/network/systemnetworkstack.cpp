/*
 * Gives the app a transport and the current connection kind. makeTransport builds a new
 * QtHttpTransport from the timings and credentials on each call. connectionKind asks
 * QNetworkInformation only after watchNetworkInformation has loaded a backend with reachability.
 * Before that call, or when loading fails, it scans the network interfaces instead. So calling
 * watchNetworkInformation first decides which of the two sources answers from then on.
 */
#include "network/systemnetworkstack.h"

#include "network/qthttptransport.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {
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
    // Virtual and PPP interfaces are both reported as Vpn.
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
        // Unknown leaves the switch and becomes Other, the same as any interface type not matched
        // in kindOfInterface.
        break;
    }
    return ConnectionKind::Other;
}
} // namespace

std::unique_ptr<HttpTransport> SystemNetworkStack::makeTransport(const Timings &timings,
                                                                 ProxyCredentials credentials)
{
    return std::make_unique<QtHttpTransport>(timings, std::move(credentials));
}

ConnectionKind SystemNetworkStack::connectionKind() const
{
    if (m_useNetworkInformation) {
        // Reached only after watchNetworkInformation loaded a backend and set the flag, so an
        // instance exists here.
        const auto *information = QNetworkInformation::instance();
        if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
            return ConnectionKind::None;
        return kindOfMedium(information->transportMedium());
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    // The first interface that is up, running and not loopback decides, in the order allInterfaces
    // gives. With none of them, the answer is None.
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return kindOfInterface(interface);
    }
    return ConnectionKind::None;
}

bool SystemNetworkStack::watchNetworkInformation(std::function<void()> changed)
{
    m_useNetworkInformation =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    // On failure the flag stays false, so connectionKind keeps scanning interfaces and the
    // callback is never connected.
    if (!m_useNetworkInformation)
        return false;
    auto *information = QNetworkInformation::instance();
    // Each change of reachability or medium calls the callback with no arguments; the caller must
    // ask connectionKind for the new state.
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, &m_watch, changed);
    QObject::connect(information, &QNetworkInformation::transportMediumChanged, &m_watch, changed);
    return true;
}
