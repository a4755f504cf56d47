/*
 * Sends each request through a transport that the network module's stack makes at first use, with
 * the time limit capped by the timings. After a proxy sign-in refusal it tries once more when a
 * sign-in is at hand. When the connectivity service reports no connection, a failed reply is
 * reclassified as no network. The get and post helpers only build the request and its headers, and
 * the static helpers percent-encode query and form fields in their given order.
 */
#include "core/httpclient.h"

#include "core/connectivityservice.h"
#include "core/networkmodule.h"
#include "core/networkstack.h"
#include "core/orderedjsonobject.h"
#include "core/timings.h"

#include <QJsonDocument>
#include <QPointer>

namespace {
QByteArray encodeComponent(const QString &text)
{
    // Only unreserved characters are left as they are, so '&', '=', '+' and '#' in a value become
    // %26, %3D, %2B and %23.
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
    // A body that does not parse, or that parses to an array or a scalar, gives nullopt.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

HttpClient::HttpClient(NetworkModule &network, const Timings &timings, QObject *parent)
    : QObject(parent), m_network(network), m_timings(timings)
{}

HttpClient::~HttpClient() = default;

HttpTransport *HttpClient::transport()
{
    // Tried again on each call until the stack exists. The credential callback asks the proxy
    // sign-in whenever it is called, so a later answer reaches the same transport.
    if (!m_transport) {
        if (NetworkStack *stack = m_network.stack())
            m_transport = stack->makeTransport(m_timings, [this] { return m_proxySignIn.credentials(); });
    }
    return m_transport.get();
}

QCoro::Task<HttpResponse> HttpClient::exchange(HttpRequest request)
{
    // Emitted with the caller's limit, before the cap: a 30 s request under a 2 s cap signals 30 s
    // and is sent with 2 s.
    emit requestSent(request.method, request.url, request.timeLimit);
    const auto cap = m_timings.requestTimeLimitCap;
    const auto limit = cap ? std::min(*cap, request.timeLimit) : request.timeLimit;
    HttpResponse response;
    if (HttpTransport *wire = transport()) {
        response = co_await wire->exchange(std::move(request), limit);
    } else {
        // Without a transport, the failure is a configuration one, carrying the module's notice as
        // both log text and sentence.
        response.failure = HttpResponse::Failure::Network;
        response.errorText = m_network.notice();
        response.why = ExchangeFailure::notConfigured(m_network.notice());
    }
    // Runs for both branches, so a failure without a transport is also renamed when there is no
    // connection.
    noteFailure(response);
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // Counting answers before the first try tells a sign-in given while the request was out from
    // one that was already refused.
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
    // The host and port of the proxy that refused, named in the sign-in request.
    const HttpTransport::ProxyAddress proxy = m_transport->refusingProxy();
    // Its answer decides whether send puts the request out once more.
    co_return co_await m_proxySignIn.ask(proxy.host, proxy.port);
}

void HttpClient::noteFailure(HttpResponse &response) const
{
    // Only a failed reply is renamed, and only when a connectivity service was set.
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
    // Compact JSON; a QJsonObject writes its members in key order, unlike the OrderedJsonObject
    // overload.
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
    // Strict mode makes malformed characters in base or path give an invalid URL rather than a
    // corrected one.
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
