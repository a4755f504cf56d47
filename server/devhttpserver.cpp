/*
 * Accepts TCP or TLS connections with Nagle disabled and serves HTTP by writing each response by
 * hand, so that a queued test fault can delay, cut short, drop or hang a reply. Every request is
 * first copied into an HttpRequest. With a TestControl, control paths go straight to it; other
 * requests are logged and checked for a pending fault before the Router answers them. Hung sockets
 * wait in m_hung as guarded pointers until TestControl emits resetDone, which aborts them.
 */
#include "devhttpserver.h"

#include "router.h"
#include "testcontrol.h"

#include <QHttpServerRequest>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Gives the text that follows the code on the status line; any status not listed gets the word
// Status, so 418 produces "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

} // namespace

// Runs for each accepted descriptor before the HTTP layer sees the connection. A socket that
// cannot take the descriptor is deleted and the connection is lost. Otherwise the socket is
// parented to this server, and with TLS the handshake is started before addPendingConnection hands
// the socket on.
void LowDelayTcpServer::incomingConnection(qintptr handle)
{
    QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_tls) {
        auto *tlsSocket = static_cast<QSslSocket *>(socket);
        tlsSocket->setSslConfiguration(*m_tls);
        tlsSocket->startServerEncryption();
    }
    addPendingConnection(socket);
}

// Without a TestControl no fault can ever hang a socket, so the reset hook is only connected when
// one is given.
DevHttpServer::DevHttpServer(const Router &router, TestControl *control, QObject *parent)
    : QAbstractHttpServer(parent), m_router(router), m_control(control)
{
    if (m_control)
        connect(m_control, &TestControl::resetDone, this, &DevHttpServer::releaseHungConnections);
}

// Each call creates one more listener bound to the same request handling, which is how main serves
// HTTP and HTTPS from one server. With port 0 the system chooses, and serverPort reports the real
// number. On failure the listener is deleted and 0 is returned.
quint16 DevHttpServer::listenOn(const QHostAddress &address, quint16 port, QString *errorString,
                                std::optional<QSslConfiguration> tls)
{
    auto *tcpServer = new LowDelayTcpServer(std::move(tls), this);
    if (!tcpServer->listen(address, port)) {
        *errorString = tcpServer->errorString();
        delete tcpServer;
        return 0;
    }
    bind(tcpServer);
    return tcpServer->serverPort();
}

// Returns true in every case, because each request is either answered here or deliberately left
// unanswered. Control paths are answered without being logged and are never subject to faults.
bool DevHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    HttpRequest copy = HttpRequest::from(request);
    copy.remotePort = socket->peerPort();
    if (m_control && TestControl::isControlPath(copy.path)) {
        write(socket, m_control->handle(copy));
        return true;
    }
    if (!m_control) {
        answer(copy, socket);
        return true;
    }
    m_control->logRequest(copy);
    if (const auto fault = m_control->takeFault(copy.path))
        applyFault(copy, socket, *fault);
    else
        answer(copy, socket);
    return true;
}

void DevHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    write(socket, errorReply(404, QStringLiteral("No such endpoint: ") + request.url().path()));
}

void DevHttpServer::answer(const HttpRequest &request, QTcpSocket *socket)
{
    write(socket, m_router.handle(request));
}

// A fixed fault reply wins. Otherwise handleFirst runs the handler now, so its effects, such as a
// stored attendance entry, happen even if the answer is then hung, dropped or delayed. Without
// handleFirst the handler runs only when act fires, and never runs for a hang or a drop.
void DevHttpServer::applyFault(const HttpRequest &request, QTcpSocket *socket, const Fault &fault)
{
    std::optional<HttpReply> handled = fault.reply;
    if (!handled && fault.handleFirst)
        handled = m_router.handle(request);
    if (fault.hang) {
        // Held until the client gives up or the test resets; other connections go on meanwhile.
        m_hung.append(socket);
        return;
    }
    // The lambda captures copies of request, fault and reply so that it stays valid after this
    // method returns, which a delayed answer needs.
    const auto act = [this, request, socket, fault, handled] {
        if (fault.drop) {
            socket->abort();
            return;
        }
        const HttpReply reply = handled ? *handled : m_router.handle(request);
        if (!fault.cutAfter) {
            write(socket, reply);
            return;
        }
        // The full head still announces the real Content-Length, so a client given only cutAfter
        // bytes of the body sees it end early.
        write(socket, reply, *fault.cutAfter);
        socket->disconnectFromHost(); // after the bytes written so far have left
    };
    // A delay of zero or less answers at once.
    if (fault.delayMs > 0)
        QTimer::singleShot(fault.delayMs, socket, act); // dropped with the socket if the client leaves
    else
        act();
}

// A QPointer becomes null once its socket has been destroyed, so entries whose client already left
// are skipped. The list is emptied either way.
void DevHttpServer::releaseHungConnections()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_hung)) {
        if (socket)
            socket->abort();
    }
    m_hung.clear();
}

// Nothing is written once the client has gone. For example, status 201 with a 10-byte body and
// bodyBytes 4 writes "HTTP/1.1 201 Created", the Content-Type if set, the extra headers,
// "Content-Length: 10" and then only 4 body bytes. A bodyBytes larger than the body sends the
// whole body.
void DevHttpServer::write(QTcpSocket *socket, const HttpReply &reply, std::optional<qsizetype> bodyBytes)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: keep-alive\r\n\r\n";
    socket->write(head +
                  (bodyBytes ? reply.body.first(std::min(*bodyBytes, reply.body.size())) : reply.body));
}
