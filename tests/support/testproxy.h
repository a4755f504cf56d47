#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <optional>

class QTcpSocket;

// A small HTTP proxy on 127.0.0.1 for tests. It forwards requests in absolute form
// ("GET http://host:port/path") and tunnels CONNECT, but only to the host names it is given,
// which it resolves to 127.0.0.1: Qt sends nothing for localhost or 127.0.0.1 through a proxy,
// so a test names its server by such a name, and nothing else is ever contacted. It can ask for
// a sign-in (407 with a Basic challenge) or refuse everything (403). The same port speaks SOCKS5
// (no sign-in), whose "host unreachable" is how a test meets a host name that does not resolve
// without asking any name server.
class TestProxy : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QByteArray method;     // "SOCKS" for a SOCKS5 connection
        QString target;        // "host:port" for CONNECT and SOCKS, the absolute URL otherwise
        bool signedIn = false; // carried the right Proxy-Authorization
        bool answered407 = false;
    };

    explicit TestProxy(QObject *parent = nullptr);
    ~TestProxy() override;

    bool listen();
    QString url() const; // http://127.0.0.1:PORT
    quint16 port() const { return m_server.serverPort(); }

    // Requests for this host name go to 127.0.0.1 (the port the request names).
    void resolve(const QString &hostName) { m_hosts.append(hostName.toLower()); }
    // Every request without these Basic credentials gets 407.
    void requireSignIn(const QString &user, const QString &password);
    // Every request gets 403.
    void setRefusing(bool refusing) { m_refusing = refusing; }

    const QList<Seen> &seen() const { return m_seen; }
    int challenges() const;
    void clearSeen() { m_seen.clear(); }

private:
    struct Client;
    void accept();
    void readFrom(Client *client);
    // False until the SOCKS5 greeting and request are complete.
    bool handleSocks(Client *client);
    void openTunnel(Client *client, const QString &host, quint16 port, const QByteArray &established);
    // False when the head is not complete yet.
    bool handleHead(Client *client);
    void forwardBody(Client *client);
    void answer(Client *client, int status, const QByteArray &reason, bool close);
    void drop(Client *client);

    QTcpServer m_server;
    QList<QString> m_hosts;
    std::optional<QByteArray> m_credentials; // the expected Proxy-Authorization value
    bool m_refusing = false;
    QList<Seen> m_seen;
    QList<Client *> m_clients;
};
