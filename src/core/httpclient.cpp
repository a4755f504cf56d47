#include "core/httpclient.h"

#include "core/connectivityservice.h"
#include "core/orderedjsonobject.h"
#include "core/timings.h"
#include "core/unrepeatablebody.h"

#include <QAuthenticator>
#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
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

QByteArray encodeComponent(const QString &text)
{
    return QUrl::toPercentEncoding(text);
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

// The proxy the system names for a request (main() turns that on), always as a tunnel (CONNECT),
// with the employee's sign-in when there is one. A tunnel signs in before any byte of the
// request leaves, so a body that cannot be rewound never meets a 407; and a wrong sign-in ends
// after one more refusal (one answered in Qt's signal instead would be tried over and over).
class SignedInProxyFactory : public QNetworkProxyFactory
{
public:
    explicit SignedInProxyFactory(const ProxySignIn &signIn) : m_signIn(signIn) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(query);
        const std::optional<ProxySignIn::Credentials> credentials = m_signIn.credentials();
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
    const ProxySignIn &m_signIn;
};

// Whether the system names a proxy for the address (Qt itself never takes one for this computer).
bool goesByProxy(const QUrl &url)
{
    const QHostAddress address(url.host());
    if (url.host().compare(u"localhost", Qt::CaseInsensitive) == 0 || address.isLoopback())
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

QString HttpResponse::errorKind() const
{
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::TimedOut:
        return QStringLiteral("TimeoutException");
    case Failure::Network:
        return QStringLiteral("ClientException");
    }
    return {};
}

std::optional<QJsonObject> HttpResponse::jsonObject() const
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

HttpClient::HttpClient(const Timings &timings, QObject *parent)
    : QObject(parent), m_timings(timings), m_manager(makeManager())
{}

QNetworkAccessManager *HttpClient::makeManager()
{
    auto *manager = new QNetworkAccessManager(this);
    // A redirect is answered as it came: following it would repeat a POST, headers and all
    // (the AI key among them), to an address nobody configured.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setCookieJar(new NoCookieJar(manager));
    manager->setProxyFactory(new SignedInProxyFactory(m_proxySignIn));
    // Asked only when the sign-in the proxy carried (if any) was refused: nothing is filled in
    // here, the request fails, and send() decides whether to ask the employee.
    connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this](const QNetworkProxy &proxy, QAuthenticator *) {
                m_refusingProxyHost = proxy.hostName();
                m_refusingProxyPort = proxy.port();
            });
    return manager;
}

QNetworkAccessManager *HttpClient::changingManager()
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

QNetworkReply *HttpClient::start(const HttpRequest &request, bool changesData)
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

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    const int answersBefore = m_proxySignIn.answerCount();
    HttpResponse response = co_await exchange(request);
    if (response.failed() && response.why.kind == ExchangeFailure::Kind::ProxySignIn) {
        // The proxy turned it away before it went anywhere: with a sign-in it goes out once more.
        QPointer<HttpClient> self(this);
        const bool signedIn = co_await proxySignInAfterRefusal(answersBefore);
        if (self && signedIn) {
            const int answersBeforeRetry = m_proxySignIn.answerCount();
            response = co_await exchange(request);
            // Refused again with the answer just given: it is wrong; the next employee action asks anew.
            if (self && response.failed() && response.why.kind == ExchangeFailure::Kind::ProxySignIn &&
                m_proxySignIn.answerCount() == answersBeforeRetry)
                m_proxySignIn.forget();
        }
    }
    co_return response;
}

QCoro::Task<bool> HttpClient::proxySignInAfterRefusal(int answersBefore)
{
    // Answered while this request was out: it simply goes again with that answer.
    if (m_proxySignIn.credentials() && m_proxySignIn.answerCount() != answersBefore)
        co_return true;
    // What it carried was refused.
    m_proxySignIn.forget();
    const QString host = m_refusingProxyHost;
    const quint16 port = m_refusingProxyPort;
    co_return co_await m_proxySignIn.ask(host, port);
}

QCoro::Task<HttpResponse> HttpClient::exchange(HttpRequest request)
{
    const bool changesData = request.method != "GET" && request.method != "HEAD";
    QNetworkReply *reply = start(request, changesData);
    if (changesData)
        ++m_changingInFlight;
    emit requestSent(request.method, request.url, request.timeLimit);

    const auto cap = m_timings.requestTimeLimitCap;
    const auto limit = cap ? std::min(*cap, request.timeLimit) : request.timeLimit;
    bool timedOut = false;
    bool tooLarge = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, &timer,
            [&tooLarge, reply](qint64 received, qint64 total) {
                if (!tooLarge && (received > maxReplyBytes || total > maxReplyBytes)) {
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
        response.errorText =
            QStringLiteral("The reply from %1 is larger than %2 bytes").arg(where).arg(maxReplyBytes);
        response.why = ExchangeFailure::tooLargeReply(maxReplyBytes);
    } else if (status == 0 || (isTransportError(reply->error()) && !isRefusedRedirect(*reply, status))) {
        response.failure = HttpResponse::Failure::Network;
        response.errorText =
            reply->error() == QNetworkReply::ContentReSendError
                ? u"The connection to " + where + u" closed before a reply; the request was not sent again"
                : reply->errorString();
        response.why = ExchangeFailure::ofTransport(reply->error(), reply->errorString(), request.url.host(),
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
    noteFailure(response);
    // Qt keeps a connection's TLS settings for as long as it caches the connection: once the
    // certificate is trusted (or replaced), the next try must start from the current ones.
    if (response.failed() && response.why.kind == ExchangeFailure::Kind::Certificate)
        reply->manager()->clearConnectionCache();
    reply->deleteLater();
    co_return response;
}

void HttpClient::noteFailure(HttpResponse &response) const
{
    if (!response.failed() || !m_connectivity)
        return;
    try {
        if (m_connectivity->currentKind() == ConnectionKind::None)
            response.why = ExchangeFailure::noNetwork();
    } catch (...) {
        // The connection kind is only a better name for a failure already told.
    }
}

QCoro::Task<HttpResponse> HttpClient::get(const QUrl &url, std::chrono::milliseconds timeLimit)
{
    return send({.method = "GET", .url = url, .headers = {}, .body = {}, .timeLimit = timeLimit});
}

QCoro::Task<HttpResponse> HttpClient::postJson(const QUrl &url, const QJsonObject &body,
                                               std::chrono::milliseconds timeLimit)
{
    return postJsonText(url, QJsonDocument(body).toJson(QJsonDocument::Compact), timeLimit);
}

QCoro::Task<HttpResponse> HttpClient::postJson(const QUrl &url, const OrderedJsonObject &body,
                                               std::chrono::milliseconds timeLimit)
{
    return postJsonText(url, body.toJson(), timeLimit);
}

QCoro::Task<HttpResponse> HttpClient::postJsonText(const QUrl &url, const QByteArray &json,
                                                   std::chrono::milliseconds timeLimit)
{
    return send({.method = "POST",
                 .url = url,
                 .headers = {{"Content-Type", "application/json; charset=utf-8"}},
                 .body = json,
                 .timeLimit = timeLimit});
}

QCoro::Task<HttpResponse> HttpClient::postForm(const QUrl &url, const HttpFields &fields,
                                               std::chrono::milliseconds timeLimit)
{
    return send({.method = "POST",
                 .url = url,
                 .headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}},
                 .body = formEncode(fields),
                 .timeLimit = timeLimit});
}

QUrl HttpClient::buildUrl(const QString &base, const QString &path, const HttpFields &query)
{
    QByteArray encoded = (base + path).toUtf8();
    for (qsizetype i = 0; i < query.size(); ++i) {
        encoded += (i == 0 ? '?' : '&');
        encoded += encodeComponent(query[i].first) + '=' + encodeComponent(query[i].second);
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QByteArray HttpClient::formEncode(const HttpFields &fields)
{
    QByteArray encoded;
    for (const auto &[name, value] : fields) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += encodeComponent(name) + '=' + encodeComponent(value);
    }
    return encoded;
}

QString HttpClient::decodeBody(const QByteArray &bytes, const QByteArray &contentType)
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
