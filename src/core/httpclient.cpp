#include "core/httpclient.h"

#include "core/orderedjsonobject.h"
#include "core/timings.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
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

HttpClient::HttpClient(const Timings &timings, QObject *parent) : QObject(parent), m_timings(timings) {}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply *reply = request.body.isNull() && request.method == "GET"
                               ? m_manager.get(networkRequest)
                               : m_manager.sendCustomRequest(networkRequest, request.method, request.body);

    const auto cap = m_timings.requestTimeLimitCap;
    const auto limit = cap ? std::min(*cap, request.timeLimit) : request.timeLimit;
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    timer.start(limit);

    co_await reply;
    timer.stop();

    HttpResponse response;
    if (timedOut) {
        response.failure = HttpResponse::Failure::TimedOut;
        response.errorText = QStringLiteral("No reply within %1 ms from %2")
                                 .arg(limit.count())
                                 .arg(request.url.toString(QUrl::RemoveQuery));
    } else {
        response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An HTTP error status is still a reply; only a missing reply is a failure.
        if (response.statusCode == 0) {
            response.failure = HttpResponse::Failure::Network;
            response.errorText = reply->errorString();
        } else {
            response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            response.headers = reply->rawHeaderPairs();
            response.body = decodeBody(reply->readAll(), response.contentType);
        }
    }
    reply->deleteLater();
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
    // No charset named, or one we cannot decode: the HTTP default.
    return QString::fromLatin1(bytes);
}
