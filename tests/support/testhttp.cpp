#include "testhttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

namespace {

QNetworkAccessManager &manager()
{
    // One shared manager keeps connections alive between requests, as the client does.
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new QNetworkAccessManager;
        // Gone while the application object still stands: its network thread, stopped by the
        // manager's destructor, still delivers events, which need the application. As a child of
        // the application it went after that, and the thread could crash the test at its end.
        qAddPostRoutine([] { delete instance; });
    }
    return *instance;
}

TestHttpReply finish(QNetworkReply *reply, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    TestHttpReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.contentType = reply->rawHeader("Content-Type");
    result.headers = reply->rawHeaderPairs();
    if (reply->isOpen())
        result.body = reply->readAll();
    result.elapsedMs = clock.elapsed();
    reply->deleteLater();
    return result;
}

QNetworkRequest makeRequest(const QString &url, const TestHeaders &headers)
{
    QNetworkRequest request{QUrl(url)};
    for (const auto &[name, value] : headers) {
        request.setRawHeader(name, value);
        // A test that sends a cookie sends that one alone, not those the manager has kept.
        if (name.compare("Cookie", Qt::CaseInsensitive) == 0)
            request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    }
    return request;
}

} // namespace

QJsonObject TestHttpReply::json() const
{
    return QJsonDocument::fromJson(body).object();
}

TestHttpReply httpGet(const QString &url, int timeoutMs, const TestHeaders &headers)
{
    return finish(manager().get(makeRequest(url, headers)), timeoutMs);
}

TestHttpReply httpPost(const QString &url, const QByteArray &body, const QByteArray &contentType,
                       int timeoutMs, const TestHeaders &headers)
{
    QNetworkRequest request = makeRequest(url, headers);
    request.setRawHeader("Content-Type", contentType);
    return finish(manager().post(request, body), timeoutMs);
}

TestHttpReply httpPostJson(const QString &url, const QJsonObject &body, int timeoutMs,
                           const TestHeaders &headers)
{
    return httpPost(url, QJsonDocument(body).toJson(QJsonDocument::Compact),
                    "application/json; charset=utf-8", timeoutMs, headers);
}
