#pragma once

#include "core/httpheaders.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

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
    QString errorText;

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
// (any method but GET and HEAD) goes out on a connection of its own and is never repeated by
// the HTTP stack: when the connection closes before the reply, the caller gets a failure.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    // The timings' request cap, when set, shortens every time limit (tests).
    explicit HttpClient(const Timings &timings, QObject *parent = nullptr);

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
    QNetworkReply *start(const HttpRequest &request, bool changesData);

    const Timings &m_timings;
    // Reading requests, on connections kept alive; each other request has a manager of its own.
    QNetworkAccessManager *m_manager;
};
