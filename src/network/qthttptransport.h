#pragma once

#include "core/networkstack.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;

// The wire under HttpClient, on Qt Network: no redirect followed, no cookie, a reply body over
// HttpClient::maxReplyBytes aborted, requests that change data on connections of their own
// that never resend, TLS sessions resumed, the system's proxies as tunnels.
class QtHttpTransport final : public QObject, public HttpTransport
{
public:
    QtHttpTransport(const Timings &timings, NetworkStack::ProxyCredentials proxyCredentials);
    ~QtHttpTransport() override;

    QCoro::Task<HttpResponse> exchange(HttpRequest request, std::chrono::milliseconds limit) override;
    ProxyAddress refusingProxy() const override { return m_refusingProxy; }

private:
    QNetworkReply *start(const HttpRequest &request, bool changesData);
    QNetworkAccessManager *makeManager();
    // The manager for requests that change data, a fresh one after it sat idle.
    QNetworkAccessManager *changingManager();

    const Timings &m_timings;
    NetworkStack::ProxyCredentials m_proxyCredentials;
    // Reading requests, on connections kept alive.
    QNetworkAccessManager *m_manager;
    // Requests that change data; replaced once idle for longer than the timings allow.
    QNetworkAccessManager *m_changingManager = nullptr;
    int m_changingInFlight = 0;
    QElapsedTimer m_changingIdle;
    // The TLS session of each server ("host:port"), for resuming on a fresh connection.
    QHash<QString, QByteArray> m_tlsSessions;
    ProxyAddress m_refusingProxy;
};
