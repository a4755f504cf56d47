#include "testproxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

// bodyRemaining and discardBody describe the body of the request parsed last, while tunnel and
// socks take readFrom out of HTTP parsing for the rest of the connection.
struct TestProxy::Client
{
    QTcpSocket *socket = nullptr;
    // A guarded pointer, so an upstream socket that has been deleted reads as null in the checks
    // before writing.
    QPointer<QTcpSocket> upstream;
    QString upstreamTarget;   // "host:port" the upstream connection goes to
    QByteArray buffer;        // read from the client, not yet handled
    qint64 bodyRemaining = 0; // of the current request
    bool discardBody = false; // the current request was answered here
    bool tunnel = false;      // after CONNECT: bytes pass as they are
    bool socks = false;       // spoke SOCKS5 from its first byte
    bool socksGreeted = false;
};

namespace {
// Returns the trimmed value of the first line whose name matches without regard to case, or an
// empty array when none does; a line with no colon, or one that starts with a colon, never
// matches.
QByteArray headValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Only these two spellings are caught, which is how Proxy-Authorization and similar headers are
// kept from the upstream server.
bool isProxyHeader(const QByteArray &line)
{
    return line.startsWith("Proxy-") || line.startsWith("proxy-");
}
} // namespace

TestProxy::TestProxy(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestProxy::accept);
}

TestProxy::~TestProxy()
{
    // Each socket is disconnected from this first, so a disconnected signal it may emit while
    // being deleted cannot call drop during the loop over m_clients.
    for (Client *client : std::as_const(m_clients)) {
        client->socket->disconnect(this);
        delete client->upstream;
        delete client->socket;
        delete client;
    }
}

bool TestProxy::listen()
{
    // Without a port the system picks a free one, which port() reads back.
    return m_server.listen(QHostAddress::LocalHost);
}

QString TestProxy::url() const
{
    return u"http://127.0.0.1:" + QString::number(port());
}

void TestProxy::requireSignIn(const QString &user, const QString &password)
{
    // Built the way a client sends it: user "a" and password "b" give "a:b" and so "Basic YTpi",
    // which handleHead compares byte for byte.
    m_credentials = "Basic " + (user + u':' + password).toUtf8().toBase64();
}

int TestProxy::challenges() const
{
    // Counts recorded requests that got a 407, so the count goes back to zero with clearSeen.
    return static_cast<int>(
        std::count_if(m_seen.cbegin(), m_seen.cend(), [](const Seen &seen) { return seen.answered407; }));
}

void TestProxy::accept()
{
    // Loops because one newConnection signal can stand for several queued connections.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *client = new Client{.socket = socket};
        m_clients.append(client);
        // The lambdas hold the raw Client pointer, which stays usable because drop disconnects the
        // socket from this before deleting the record.
        connect(socket, &QTcpSocket::readyRead, this, [this, client] { readFrom(client); });
        connect(socket, &QTcpSocket::disconnected, this, [this, client] { drop(client); });
    }
}

void TestProxy::drop(Client *client)
{
    // When removeOne fails the record is already gone, so nothing is freed twice.
    if (!m_clients.removeOne(client))
        return;
    client->socket->disconnect(this);
    // deleteLater, because drop runs inside the socket's own disconnected signal.
    client->socket->deleteLater();
    if (client->upstream) {
        client->upstream->disconnect(this);
        client->upstream->deleteLater();
    }
    delete client;
}

void TestProxy::readFrom(Client *client)
{
    // Taken before the new bytes are appended: only a read that starts on an empty buffer, outside
    // a tunnel or SOCKS, can switch to SOCKS.
    const bool first = client->buffer.isEmpty() && !client->tunnel && !client->socks;
    client->buffer += client->socket->readAll();
    if (first && client->buffer.startsWith('\x05'))
        client->socks = true;
    // Until the SOCKS handshake has opened a tunnel, nothing reaches the HTTP parsing below.
    if (client->socks && !client->tunnel && !handleSocks(client))
        return;
    // Pipelined requests can sit in the buffer together; the loop goes on until a head is
    // incomplete, a body is still short, or a tunnel takes over.
    for (;;) {
        if (client->tunnel) {
            if (client->upstream && !client->buffer.isEmpty())
                client->upstream->write(std::exchange(client->buffer, {}));
            return;
        }
        // With Content-Length 10 and 4 body bytes buffered, forwardBody passes 4, bodyRemaining
        // becomes 6, and the loop waits for the next read.
        if (client->bodyRemaining > 0) {
            forwardBody(client);
            if (client->bodyRemaining > 0)
                return;
        }
        if (!handleHead(client))
            return;
    }
}

void TestProxy::forwardBody(Client *client)
{
    // Takes no more than the current body still needs, so bytes of the next request stay in the
    // buffer.
    const qint64 count = std::min<qint64>(client->bodyRemaining, client->buffer.size());
    const QByteArray part = client->buffer.left(count);
    client->buffer.remove(0, count);
    client->bodyRemaining -= count;
    // Bodies of requests answered here, such as after a 407, are consumed and dropped.
    if (!client->discardBody && client->upstream)
        client->upstream->write(part);
}

bool TestProxy::handleHead(Client *client)
{
    // Returns false with the buffer untouched until the blank line that ends the head has arrived.
    const qsizetype end = client->buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Split on LF only; the trim below removes each line's CR.
    const QList<QByteArray> lines = client->buffer.left(end).split('\n');
    client->buffer.remove(0, end + 4);
    QList<QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i)
        headers.append(lines[i].trimmed());
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray method = requestLine.value(0);
    const QString target = QString::fromLatin1(requestLine.value(1));
    const bool isConnect = method == "CONNECT";

    Seen seen{.method = method, .target = target};
    seen.signedIn = m_credentials && headValue(headers, "Proxy-Authorization") == *m_credentials;
    // A missing or unreadable Content-Length gives 0, a request without a body.
    client->bodyRemaining = headValue(headers, "Content-Length").toLongLong();
    // The body is dropped unless the forwarding path at the end clears this.
    client->discardBody = true;

    // Refusal comes before the sign-in check: even a signed-in request is recorded and the
    // connection is closed with 403.
    if (m_refusing) {
        m_seen.append(seen);
        answer(client, 403, "Forbidden", true);
        return false;
    }
    // A 407 keeps the connection open and returns true, so the client can send again with
    // credentials on the same connection.
    if (m_credentials && !seen.signedIn) {
        seen.answered407 = true;
        m_seen.append(seen);
        answer(client, 407, "Proxy Authentication Required", false);
        return true;
    }
    m_seen.append(seen);

    // A CONNECT target is "host:port" with no scheme, so "//" makes QUrl read it as an authority;
    // other requests carry an absolute URL.
    const QUrl url = isConnect ? QUrl(u"//" + target) : QUrl(target);
    const QString upstreamTarget = url.host().toLower() + u':' + QString::number(url.port(80));
    if (!m_hosts.contains(url.host().toLower()) || url.port() <= 0) {
        answer(client, 502, "Bad Gateway", true);
        return false;
    }
    // The 200 for CONNECT is sent only once the upstream socket has connected.
    if (isConnect) {
        client->bodyRemaining = 0;
        openTunnel(client, url.host(), static_cast<quint16>(url.port()),
                   "HTTP/1.1 200 Connection established\r\n\r\n");
        return true;
    }
    // A keep-alive client that moves on to another host or port has its old upstream connection
    // dropped.
    if (client->upstream && client->upstreamTarget != upstreamTarget) {
        client->upstream->disconnect(this);
        client->upstream->deleteLater();
    }
    // A plain request uses openTunnel for the upstream socket and its reply copying, then clears
    // tunnel so later client bytes still go through this parser.
    if (!client->upstream) {
        openTunnel(client, url.host(), static_cast<quint16>(url.port()), {});
        client->tunnel = false;
    }
    QByteArray head =
        method + ' ' + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n";
    // An empty path is sent as "/".
    if (url.path().isEmpty())
        head = method + " / HTTP/1.1\r\n";
    // Every header line except the Proxy- ones goes on unchanged, Host included.
    for (const QByteArray &header : std::as_const(headers))
        if (!isProxyHeader(header))
            head += header + "\r\n";
    client->upstream->write(head + "\r\n");
    // Only from this point is the body forwarded instead of dropped.
    client->discardBody = false;
    return true;
}

void TestProxy::openTunnel(Client *client, const QString &host, quint16 port, const QByteArray &established)
{
    auto *upstream = new QTcpSocket(this);
    client->upstream = upstream;
    client->upstreamTarget = host.toLower() + u':' + QString::number(port);
    client->tunnel = true;
    // Replies are copied back as they arrive, for tunnels and forwarded requests alike.
    connect(upstream, &QTcpSocket::readyRead, this,
            [client, upstream] { client->socket->write(upstream->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, this, [client] { client->socket->disconnectFromHost(); });
    // An error closes the client only when the upstream socket is left unconnected, as after a
    // refused connection, so the client is not kept waiting.
    connect(upstream, &QTcpSocket::errorOccurred, this, [client, upstream] {
        if (upstream->state() == QAbstractSocket::UnconnectedState)
            client->socket->disconnectFromHost();
    });
    // When there is a reply to send (the 200 for CONNECT or the SOCKS answer), it waits for the
    // upstream connection, so a client never hears success from a server that cannot be reached.
    if (!established.isEmpty())
        connect(upstream, &QTcpSocket::connected, this, [client, established] {
            client->socket->write(established);
            // What the client sent right behind its request goes on now.
            if (!client->buffer.isEmpty())
                client->upstream->write(std::exchange(client->buffer, {}));
        });
    upstream->connectToHost(QHostAddress::LocalHost, port);
}

bool TestProxy::handleSocks(Client *client)
{
    // Works on the client buffer in place: each step returns false, keeping the bytes, until
    // enough have arrived, and removes what it has consumed.
    QByteArray &in = client->buffer;
    if (!client->socksGreeted) {
        // VER NMETHODS METHODS...: no sign-in needed.
        if (in.size() < 2 || in.size() < 2 + static_cast<uchar>(in[1]))
            return false;
        // The greeting is two bytes plus one byte per method; with in[1] == 2 it takes 4 bytes.
        in.remove(0, 2 + static_cast<uchar>(in[1]));
        client->socksGreeted = true;
        // socksGreeted makes sure a later read does not treat the request as a second greeting.
        client->socket->write(QByteArray("\x05\x00", 2));
    }
    // VER CMD RSV ATYP=3 LEN NAME PORT: only host names are taken (Qt sends them for the proxy to resolve).
    if (in.size() < 5)
        return false;
    // in[4] is read only after five bytes are known to be there.
    const int nameLength = static_cast<uchar>(in[4]);
    // A command other than 1 or an address type other than 3 is recorded once and then ends the
    // connection.
    if (in[3] != '\x03' || in[1] != '\x01') {
        m_seen.append({.method = "SOCKS", .target = QStringLiteral("(not a host name)")});
        client->socket->write(QByteArray("\x05\x07\x00\x01\x00\x00\x00\x00\x00\x00", 10));
        client->socket->disconnectFromHost();
        return false;
    }
    // A 12-byte name needs 5 + 12 + 2 = 19 bytes before the port can be read.
    if (in.size() < 5 + nameLength + 2)
        return false;
    const QString host = QString::fromLatin1(in.mid(5, nameLength)).toLower();
    // The port is big-endian: bytes 0x1F and 0x90 give 0x1F90, which is 8080.
    const auto port = static_cast<quint16>((static_cast<uchar>(in[5 + nameLength]) << 8) |
                                           static_cast<uchar>(in[6 + nameLength]));
    in.remove(0, 5 + nameLength + 2);
    // Recorded before the host check, so names that are refused show up in seen() as well.
    m_seen.append({.method = "SOCKS", .target = host + u':' + QString::number(port)});
    if (!m_hosts.contains(host)) {
        // 4: host unreachable, what a SOCKS proxy answers for a name it cannot resolve.
        client->socket->write(QByteArray("\x05\x04\x00\x01\x00\x00\x00\x00\x00\x00", 10));
        client->socket->disconnectFromHost();
        return false;
    }
    // Bytes that follow the request stay in the buffer; the connected handler in openTunnel
    // flushes them after the reply.
    openTunnel(client, host, port, QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
    // Returning true sends readFrom into its loop with tunnel set.
    return true;
}

void TestProxy::answer(Client *client, int status, const QByteArray &reason, bool close)
{
    // Every reply has Content-Length 0, so the client knows where it ends even when the connection
    // stays open.
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (status == 407)
        reply += "Proxy-Authenticate: Basic realm=\"vorlane test proxy\"\r\n";
    reply += "Content-Length: 0\r\n";
    if (close)
        reply += "Connection: close\r\n";
    client->socket->write(reply + "\r\n");
    // The reply still goes out, since disconnectFromHost writes pending data before it closes.
    if (close)
        client->socket->disconnectFromHost();
}
