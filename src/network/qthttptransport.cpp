#include "network/qthttptransport.h"

#include "core/httpclient.h"
#include "core/ipaddress.h"
#include "core/timings.h"
#include "network/transportfailure.h"
#include "network/unrepeatablebody.h"

#include <QAuthenticator>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringDecoder>
#include <QTimer>

namespace {
QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            QByteArray name = trimmed.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
                name = name.mid(1, name.size() - 2);
            return name;
        }
    }
    return {};
}

QString decodeBody(const QByteArray &bytes, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    // No charset named, or one we cannot decode. JSON is UTF-8 (RFC 8259) and servers often
    // leave the charset out; bytes that are not UTF-8 fall back to the HTTP default.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Errors of the connection itself (connection, proxy, a broken reply, a refused resend), as
// opposed to those Qt derives from an HTTP status, which still mean a whole reply arrived.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ContentReSendError || error == QNetworkReply::ProtocolFailure;
}

// Qt rewinds a request body as soon as a 307 or 308 arrives, to be ready to follow it; the
// refused rewind ends that reply with its status in hand (its body is of no use).
bool isRefusedRedirect(const QNetworkReply &reply, int status)
{
    return reply.error() == QNetworkReply::ContentReSendError && (status == 307 || status == 308);
}

// Keeps no cookie and sends none: a session one server starts must not tie together every
// employee's requests in the process.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// The proxy the system names for a request (the module turns that on), always as a tunnel (CONNECT),
// with the employee's sign-in when there is one. A tunnel signs in before any byte of the
// request leaves, so a body that cannot be rewound never meets a 407; and a wrong sign-in ends
// after one more refusal (one answered in Qt's signal instead would be tried over and over).
class SignedInProxyFactory : public QNetworkProxyFactory
{
public:
    explicit SignedInProxyFactory(NetworkStack::ProxyCredentials credentials)
        : m_credentials(std::move(credentials))
    {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(query);
        const std::optional<ProxySignIn::Credentials> credentials = m_credentials();
        for (QNetworkProxy &proxy : proxies) {
            if (proxy.type() != QNetworkProxy::HttpProxy)
                continue;
            proxy.setCapabilities(proxy.capabilities() & ~QNetworkProxy::CachingCapability);
            if (credentials) {
                proxy.setUser(credentials->user);
                proxy.setPassword(credentials->password);
            }
        }
        return proxies;
    }

private:
    NetworkStack::ProxyCredentials m_credentials;
};

// Whether the system names a proxy for the address (Qt itself never takes one for this computer).
bool goesByProxy(const QUrl &url)
{
    if (IpAddress::isLoopback(url.host()))
        return false;
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    return !proxies.isEmpty() && proxies.constFirst().type() != QNetworkProxy::NoProxy &&
           proxies.constFirst().type() != QNetworkProxy::DefaultProxy;
}

QString serverKey(const QUrl &url)
{
    return url.host() + u':' + QString::number(url.port(url.scheme() == u"https" ? 443 : 80));
}
} // namespace

QtHttpTransport::QtHttpTransport(const Timings &timings, NetworkStack::ProxyCredentials proxyCredentials)
    : m_timings(timings), m_proxyCredentials(std::move(proxyCredentials)), m_manager(makeManager())
{}

QtHttpTransport::~QtHttpTransport() = default;

QNetworkAccessManager *QtHttpTransport::makeManager()
{
    auto *manager = new QNetworkAccessManager(this);
    // A redirect is answered as it came: following it would repeat a POST, headers and all
    // (the AI key among them), to an address nobody configured.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setCookieJar(new NoCookieJar(manager));
    manager->setProxyFactory(new SignedInProxyFactory(m_proxyCredentials));
    // Asked only when the sign-in the proxy carried (if any) was refused: nothing is filled in
    // here, the request fails, and HttpClient decides whether to ask the employee.
    connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this](const QNetworkProxy &proxy, QAuthenticator *) {
                m_refusingProxy = {.host = proxy.hostName(), .port = proxy.port()};
            });
    return manager;
}

QNetworkAccessManager *QtHttpTransport::changingManager()
{
    const bool idleTooLong = m_changingInFlight == 0 && m_changingIdle.isValid() &&
                             m_changingIdle.elapsed() >= m_timings.freshConnectionAfterIdle.count();
    if (m_changingManager && idleTooLong) {
        m_changingManager->deleteLater();
        m_changingManager = nullptr;
    }
    if (!m_changingManager)
        m_changingManager = makeManager();
    return m_changingManager;
}

QNetworkReply *QtHttpTransport::start(const HttpRequest &request, bool changesData)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (request.url.scheme() == u"https") {
        // Keeps the session for the next fresh connection to the same server, which resumes it
        // rather than paying a whole handshake again.
        QSslConfiguration tls = networkRequest.sslConfiguration();
        tls.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
        if (const QByteArray session = m_tlsSessions.value(serverKey(request.url)); !session.isEmpty())
            tls.setSessionTicket(session);
        networkRequest.setSslConfiguration(tls);
    }
    if (!changesData) {
        return request.body.isNull() && request.method == "GET"
                   ? m_manager->get(networkRequest)
                   : m_manager->sendCustomRequest(networkRequest, request.method, request.body);
    }
    networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // The refused rewind is what stops a resend on HTTP/1.1; keep to it.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    auto *body = new UnrepeatableBody(request.body, nullptr);
    QNetworkReply *reply = changingManager()->sendCustomRequest(networkRequest, request.method, body);
    body->setParent(reply);
    return reply;
}

QCoro::Task<HttpResponse> QtHttpTransport::exchange(HttpRequest request, std::chrono::milliseconds limit)
{
    const bool changesData = request.method != "GET" && request.method != "HEAD";
    QNetworkReply *reply = start(request, changesData);
    if (changesData)
        ++m_changingInFlight;
    bool timedOut = false;
    bool tooLarge = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    connect(
        reply, &QNetworkReply::downloadProgress, &timer, [&tooLarge, reply](qint64 received, qint64 total) {
            if (!tooLarge && (received > HttpClient::maxReplyBytes || total > HttpClient::maxReplyBytes)) {
                tooLarge = true;
                reply->abort();
            }
        });
    QStringList certificateProblems;
    connect(reply, &QNetworkReply::sslErrors, &timer, [&certificateProblems](const QList<QSslError> &errors) {
        // Never ignored: the handshake fails, and these say why.
        for (const QSslError &error : errors)
            if (!certificateProblems.contains(error.errorString()))
                certificateProblems.append(error.errorString());
    });
    timer.start(limit);

    co_await reply;
    timer.stop();
    if (changesData) {
        --m_changingInFlight;
        m_changingIdle.start();
    }

    const QString where = request.url.toString(QUrl::RemoveQuery);
    HttpResponse response;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        response.failure = HttpResponse::Failure::TimedOut;
        response.errorText = QStringLiteral("No reply within %1 ms from %2").arg(limit.count()).arg(where);
        response.why = ExchangeFailure::timedOut(limit);
    } else if (tooLarge) {
        response.failure = HttpResponse::Failure::Network;
        response.errorText = QStringLiteral("The reply from %1 is larger than %2 bytes")
                                 .arg(where)
                                 .arg(HttpClient::maxReplyBytes);
        response.why = ExchangeFailure::tooLargeReply(HttpClient::maxReplyBytes);
    } else if (status == 0 || (isTransportError(reply->error()) && !isRefusedRedirect(*reply, status))) {
        response.failure = HttpResponse::Failure::Network;
        response.errorText =
            reply->error() == QNetworkReply::ContentReSendError
                ? u"The connection to " + where + u" closed before a reply; the request was not sent again"
                : reply->errorString();
        response.why = transportFailure(reply->error(), reply->errorString(), request.url.host(),
                                        certificateProblems, goesByProxy(request.url));
    } else {
        // An HTTP error status is still a reply.
        response.statusCode = status;
        response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        response.headers = reply->rawHeaderPairs();
        response.body = decodeBody(reply->readAll(), response.contentType);
        if (request.url.scheme() == u"https") {
            const QByteArray session = reply->sslConfiguration().sessionTicket();
            if (!session.isEmpty())
                m_tlsSessions.insert(serverKey(request.url), session);
        }
    }
    // Qt keeps a connection's TLS settings for as long as it caches the connection: once the
    // certificate is trusted (or replaced), the next try must start from the current ones.
    if (response.failed() && response.why.kind == ExchangeFailure::Kind::Certificate)
        reply->manager()->clearConnectionCache();
    reply->deleteLater();
    co_return response;
}
