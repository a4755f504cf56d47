#pragma once

#include "core/severity.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class BackgroundWork;
class ConnectivityService;
class NetworkAwareAttendanceManager;
enum class ConnectionKind;

// The network pill's logic: the manager's view of the server and the latest connection kind,
// checked again on every change, one check at a time.
class NetworkStatusState : public QObject
{
    Q_OBJECT

public:
    struct Display
    {
        QString text; // "WiFi", "Ethernet", "Mobile", "Online" or "Offline"
        QString icon; // Material icon name
        Severity severity = Severity::Error;
        QString tooltip; // offline: why, in the employee's words
    };

    NetworkStatusState(NetworkAwareAttendanceManager &manager, ConnectivityService &connectivity,
                       BackgroundWork &background, QObject *parent = nullptr);

    void start();
    bool isChecking() const { return m_isChecking; }
    Display display() const;
    static Display displayFor(bool online, ConnectionKind kind);

    QCoro::Task<> checkRealConnectivity();

signals:
    void changed();

private:
    NetworkAwareAttendanceManager &m_manager;
    ConnectivityService &m_connectivity;
    BackgroundWork &m_background;
    ConnectionKind m_connectionKind;
    bool m_isChecking = false;
};
