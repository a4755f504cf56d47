#pragma once

#include "core/exchangefailure.h"
#include "core/httpheaders.h"
#include "core/proxysignin.h"

#include <QByteArray>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

class ConnectivityService;
class OrderedJsonObject;
class QNetworkAccessManager;
class QNetworkReply;
struct Timings;

using HttpFields = QList<QPair<QString, QString>>;

struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // Covers the whole exchange, until the reply body has been read.
    std::chrono::milliseconds timeLimit{10000};
};

struct HttpResponse
{
    enum class Failure { None, TimedOut, Network };

    int statusCode = 0; // 0 when no whole reply arrived
    // Decoded with the reply's charset; without one (or an unknown one) as UTF-8 when the
    // bytes are valid UTF-8 (JSON is UTF-8), else as ISO-8859-1.
    QString body;
    QByteArray contentType;
    HttpHeaders headers; // as they arrived, for diagnostics
    Failure failure = Failure::None;
    QString errorText;   // the technical text, for diagnostics
    ExchangeFailure why; // what the failure was, for the employee (when failed())

    bool failed() const { return failure != Failure::None; }
    // The name of the kind of failure, as it appears in diagnostics and log records.
    QString errorKind() const;
    // The body as a JSON object, or nothing when it is not one.
    std::optional<QJsonObject> jsonObject() const;
};

// The one way the app speaks HTTP. Each request has a time limit on the whole exchange;
// when it passes the request is aborted and answered as timed out. Never throws.
//
// Outside servers are not trusted: no redirect is followed (a 3xx is a reply like any other
// status that is not 200), no cookie is kept or sent, a reply body over maxReplyBytes is
// aborted as a failure, and any network error on a reply is a failure even after its status
// arrived (a body cut short is never judged). A request that may change data on the server
// (any method but GET and HEAD) is never repeated by the HTTP stack: its body cannot be rewound,
// so when the connection closes before the reply the caller gets a failure. Such requests share
// a connection of their own while they come back to back (a sync run), and start on a fresh one
// once it has sat idle (Timings::freshConnectionAfterIdle), before a server would close it.
// TLS sessions are resumed on fresh connections. Certificate errors are never ignored.
//
// Proxies: the system's (main() turns that on). A proxy that asks for a sign-in (407) refused the
// request before it went anywhere; it goes out once more when the employee has given one
// (ProxySignIn), else it fails as such.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    // The timings' request cap, when set, shortens every time limit (tests).
    explicit HttpClient(const Timings &timings, QObject *parent = nullptr);

    ProxySignIn &proxySignIn() { return m_proxySignIn; }
    // With it, a failure while the computer has no connection at all is told as that.
    void setConnectivity(const ConnectivityService *connectivity) { m_connectivity = connectivity; }

    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> get(const QUrl &url, std::chrono::milliseconds timeLimit);
    QCoro::Task<HttpResponse> postJson(const QUrl &url, const QJsonObject &body,
                                       std::chrono::milliseconds timeLimit);
    // The members go out in the order they were inserted.
    QCoro::Task<HttpResponse> postJson(const QUrl &url, const OrderedJsonObject &body,
                                       std::chrono::milliseconds timeLimit);
    // URL-encoded form, fields in the given order.
    QCoro::Task<HttpResponse> postForm(const QUrl &url, const HttpFields &fields,
                                       std::chrono::milliseconds timeLimit);

    // "{base}{path}?k=v&..." with every query value percent-encoded as a URL component, so
    // a value holding '&', '=', '#' or '+' cannot change the query.
    static QUrl buildUrl(const QString &base, const QString &path, const HttpFields &query = {});
    static QByteArray formEncode(const HttpFields &fields);
    static QString decodeBody(const QByteArray &bytes, const QByteArray &contentType);

signals:
    // Each request as it leaves, with the time limit its caller gave (before the timings' cap).
    void requestSent(const QByteArray &method, const QUrl &url, std::chrono::milliseconds timeLimit);

private:
    QCoro::Task<HttpResponse> postJsonText(const QUrl &url, const QByteArray &json,
                                           std::chrono::milliseconds timeLimit);
    // One try of the request.
    QCoro::Task<HttpResponse> exchange(HttpRequest request);
    QNetworkReply *start(const HttpRequest &request, bool changesData);
    QNetworkAccessManager *makeManager();
    // The manager for requests that change data, a fresh one after it sat idle.
    QNetworkAccessManager *changingManager();
    // After a 407: whether a sign-in is at hand now (answered meanwhile, or asked for).
    QCoro::Task<bool> proxySignInAfterRefusal(int answerBefore);
    void noteFailure(HttpResponse &response) const;

    const Timings &m_timings;
    const ConnectivityService *m_connectivity = nullptr;
    ProxySignIn m_proxySignIn;
    // Reading requests, on connections kept alive.
    QNetworkAccessManager *m_manager;
    // Requests that change data; replaced once idle for longer than the timings allow.
    QNetworkAccessManager *m_changingManager = nullptr;
    int m_changingInFlight = 0;
    QElapsedTimer m_changingIdle;
    // The TLS session of each server ("host:port"), for resuming on a fresh connection.
    QHash<QString, QByteArray> m_tlsSessions;
    // The proxy whose 407 came last, named in the sign-in question.
    QString m_refusingProxyHost;
    quint16 m_refusingProxyPort = 0;
};
