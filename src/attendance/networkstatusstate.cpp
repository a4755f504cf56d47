/*
 * Feeds the connection pill. display combines the manager's online flag with the last connection
 * kind seen into a label, icon and severity, with a tooltip taken from the last failure. start
 * subscribes to the manager's status listeners, its failure signal and the connectivity kind
 * changes, emitting changed for each. It also runs a check at once and again on every kind change.
 * Only one check runs at a time, and it emits changed when it starts and ends, so the pill can
 * show that it is checking.
 */
#include "attendance/networkstatusstate.h"

#include "attendance/networkawareattendancemanager.h"
#include "core/backgroundwork.h"
#include "core/guardedawait.h"
#include "core/connectivityservice.h"
#include "core/severity.h"


NetworkStatusState::NetworkStatusState(NetworkAwareAttendanceManager &manager,
                                       ConnectivityService &connectivity, BackgroundWork &background,
                                       QObject *parent)
    : QObject(parent), m_manager(manager), m_connectivity(connectivity), m_background(background),
      m_connectionKind(ConnectionKind::None)
{}

void NetworkStatusState::start()
{
    // Keyed on this object; the bool is ignored because display reads the flag back from the
    // manager.
    m_manager.addNetworkStatusListener(this, [this](bool) { emit changed(); });
    connect(&m_manager, &NetworkAwareAttendanceManager::lastFailureChanged, this,
            &NetworkStatusState::changed);
    m_connectionKind = m_connectivity.currentKind();
    emit changed();
    const auto check = [this] {
        m_background.start(QStringLiteral("Error checking connectivity"), checkRealConnectivity());
    };
    check();
    connect(&m_connectivity, &ConnectivityService::kindChanged, this, [this, check](ConnectionKind kind) {
        // Stored before the check, so the pill shows the new kind while it checks.
        m_connectionKind = kind;
        check();
    });
}

QCoro::Task<> NetworkStatusState::checkRealConnectivity()
{
    // A request arriving while a check runs is dropped, neither waiting nor queued.
    if (m_isChecking)
        co_return;
    m_isChecking = true;
    emit changed();
    // However the check ends (an exception too), the pill shows its state again.
    const auto done = onScopeExit(this, [this] {
        m_isChecking = false;
        emit changed();
    });
    co_await m_manager.isConnected();
}

NetworkStatusState::Display NetworkStatusState::display() const
{
    // Offline wins over any kind; online with a kind that has no entry of its own falls to the
    // generic Online entry.
    Display display = displayFor(m_manager.isOnline(), m_connectionKind);
    if (m_manager.isOnline()) {
        display.tooltip = QStringLiteral("The attendance server answers.");
    } else {
        const std::optional<ExchangeFailure> failure = m_manager.lastFailure();
        // Until a check has failed there is no failure, so the neutral not-yet-answered text
        // shows.
        display.tooltip =
            failure ? failure->text() : QStringLiteral("The attendance server has not answered yet.");
    }
    return display;
}

NetworkStatusState::Display NetworkStatusState::displayFor(bool online, ConnectionKind kind)
{
    if (!online)
        return {QStringLiteral("Offline"), QStringLiteral("wifi_off"), Severity::Error};
    switch (kind) {
    case ConnectionKind::Wifi:
        return {QStringLiteral("WiFi"), QStringLiteral("wifi"), Severity::Success};
    case ConnectionKind::Ethernet:
        return {QStringLiteral("Ethernet"), QStringLiteral("settings_ethernet"), Severity::Success};
    case ConnectionKind::Mobile:
        return {QStringLiteral("Mobile"), QStringLiteral("signal_cellular_alt"), Severity::Success};
    default:
        return {QStringLiteral("Online"), QStringLiteral("check_circle"), Severity::Success};
    }
}
