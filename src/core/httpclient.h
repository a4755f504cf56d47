#pragma once

#include "core/httpmessage.h"
#include "core/proxysignin.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

class ConnectivityService;
class HttpTransport;
class NetworkModule;
class OrderedJsonObject;
struct Timings;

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
// The wire is the network module's (NetworkModule), loaded at the first request; without it
// every request fails, saying so.
//
// Proxies: the system's (the network module turns that on). A proxy that asks for a sign-in
// (407) refused the request before it went anywhere; it goes out once more when the employee
// has given one (ProxySignIn), else it fails as such.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    // The timings' request cap, when set, shortens every time limit (tests).
    HttpClient(NetworkModule &network, const Timings &timings, QObject *parent = nullptr);
    ~HttpClient() override;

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

signals:
    // Each request as it leaves, with the time limit its caller gave (before the timings' cap).
    void requestSent(const QByteArray &method, const QUrl &url, std::chrono::milliseconds timeLimit);

private:
    QCoro::Task<HttpResponse> postJsonText(const QUrl &url, const QByteArray &json,
                                           std::chrono::milliseconds timeLimit);
    // One try of the request.
    QCoro::Task<HttpResponse> exchange(HttpRequest request);
    // Nothing when the network module cannot be loaded.
    HttpTransport *transport();
    // After a 407: whether a sign-in is at hand now (answered meanwhile, or asked for).
    QCoro::Task<bool> proxySignInAfterRefusal(int answerBefore);
    void noteFailure(HttpResponse &response) const;

    NetworkModule &m_network;
    const Timings &m_timings;
    const ConnectivityService *m_connectivity = nullptr;
    ProxySignIn m_proxySignIn;
    std::unique_ptr<HttpTransport> m_transport;
};
