#pragma once

#include <QObject>
#include <QString>

class NetworkModule;
class QTimer;

enum class ConnectionKind { None, Wifi, Ethernet, Mobile, Bluetooth, Vpn, Other };

QString connectionKindName(ConnectionKind kind);

// What kind of connection the computer has now, and a signal when that changes.
class ConnectivityService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual ConnectionKind currentKind() const = 0;

signals:
    void kindChanged(ConnectionKind kind);
};

// The operating system's view: the network interfaces (any up, running and not loopback), looked
// at again whenever the kernel tells of a change (Linux); elsewhere the system's network
// information when there is one, otherwise the interfaces every few seconds. Read through the
// network module.
// It starts watching (and signalling changes) at the first currentKind().
class SystemConnectivityService final : public ConnectivityService
{
    Q_OBJECT

public:
    explicit SystemConnectivityService(NetworkModule &network, QObject *parent = nullptr);
    ConnectionKind currentKind() const override;

private:
    void startWatching();
    ConnectionKind readKind() const;
    void refresh();

    NetworkModule &m_network;
    bool m_watching = false;
    ConnectionKind m_kind = ConnectionKind::None;
    QTimer *m_pollTimer = nullptr;
};
