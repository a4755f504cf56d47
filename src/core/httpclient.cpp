#include "core/httpclient.h"

#include "core/orderedjsonobject.h"
#include "core/timings.h"
#include "core/unrepeatablebody.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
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

QNetworkAccessManager *makeManager(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    // A redirect is answered as it came: following it would repeat a POST, headers and all
    // (the AI key among them), to an address nobody configured.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setCookieJar(new NoCookieJar(manager));
    return manager;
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
    : QObject(parent), m_timings(timings), m_manager(makeManager(this))
{}

QNetworkReply *HttpClient::start(const HttpRequest &request, bool changesData)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (!changesData) {
        return request.body.isNull() && request.method == "GET"
                   ? m_manager->get(networkRequest)
                   : m_manager->sendCustomRequest(networkRequest, request.method, request.body);
    }
    networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // The refused rewind is what stops a resend on HTTP/1.1; keep to it.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A manager of its own has no connection to reuse: the one try is never spent on a
    // connection the server has closed meanwhile. It goes when the reply has been read.
    QNetworkAccessManager *manager = makeManager(this);
    auto *body = new UnrepeatableBody(request.body, manager);
    return manager->sendCustomRequest(networkRequest, request.method, body);
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    const bool changesData = request.method != "GET" && request.method != "HEAD";
    QNetworkReply *reply = start(request, changesData);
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
    timer.start(limit);

    co_await reply;
    timer.stop();

    const QString where = request.url.toString(QUrl::RemoveQuery);
    HttpResponse response;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        response.failure = HttpResponse::Failure::TimedOut;
        response.errorText = QStringLiteral("No reply within %1 ms from %2").arg(limit.count()).arg(where);
    } else if (tooLarge) {
        response.failure = HttpResponse::Failure::Network;
        response.errorText =
            QStringLiteral("The reply from %1 is larger than %2 bytes").arg(where).arg(maxReplyBytes);
    } else if (status == 0 || (isTransportError(reply->error()) && !isRefusedRedirect(*reply, status))) {
        response.failure = HttpResponse::Failure::Network;
        response.errorText =
            reply->error() == QNetworkReply::ContentReSendError
                ? u"The connection to " + where + u" closed before a reply; the request was not sent again"
                : reply->errorString();
    } else {
        // An HTTP error status is still a reply.
        response.statusCode = status;
        response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        response.headers = reply->rawHeaderPairs();
        response.body = decodeBody(reply->readAll(), response.contentType);
    }
    reply->deleteLater();
    if (changesData)
        reply->manager()->deleteLater();
    co_return response;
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
