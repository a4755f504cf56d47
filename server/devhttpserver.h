#pragma once

#include "httpmessage.h"

#include <QAbstractHttpServer>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <optional>

class Router;
class TestControl;
struct Fault;

// Accepted sockets get TCP_NODELAY: without it every small reply waits for a delayed ACK. With a
// TLS configuration each connection is a QSslSocket that starts the server side of the handshake.
class LowDelayTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit LowDelayTcpServer(std::optional<QSslConfiguration> tls, QObject *parent = nullptr)
        : QTcpServer(parent), m_tls(std::move(tls))
    {}

protected:
    void incomingConnection(qintptr handle) override;

private:
    std::optional<QSslConfiguration> m_tls;
};

// Answers by writing the reply itself, so that an answer can be delayed, withheld or replaced.
class DevHttpServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    DevHttpServer(const Router &router, TestControl *control, QObject *parent = nullptr);

    // The bound port, or 0 with errorString set. With tls, the port speaks HTTPS.
    quint16 listenOn(const QHostAddress &address, quint16 port, QString *errorString,
                     std::optional<QSslConfiguration> tls = std::nullopt);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answer(const HttpRequest &request, QTcpSocket *socket);
    void applyFault(const HttpRequest &request, QTcpSocket *socket, const Fault &fault);
    void releaseHungConnections();
    // bodyBytes: send only that much of the body (a reply cut short).
    static void write(QTcpSocket *socket, const HttpReply &reply, std::optional<qsizetype> bodyBytes = {});

    const Router &m_router;
    TestControl *m_control;
    QList<QPointer<QTcpSocket>> m_hung;
};
