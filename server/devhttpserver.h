#pragma once

#include "httpmessage.h"

#include <QAbstractHttpServer>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <optional>

class Router;
class TestControl;
struct Fault;

// Accepted sockets get TCP_NODELAY: without it every small reply waits for a delayed ACK.
class LowDelayTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr handle) override;
};

// Answers by writing the reply itself, so that an answer can be delayed, withheld or replaced.
class DevHttpServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    DevHttpServer(const Router &router, TestControl *control, QObject *parent = nullptr);

    // The bound port, or 0 with errorString set.
    quint16 listenOn(const QHostAddress &address, quint16 port, QString *errorString);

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
