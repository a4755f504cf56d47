#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QHttpServerRequest;

using TextPairs = QList<QPair<QString, QString>>;

// A request copied out of the HTTP layer, so that it can outlive it (delayed answers).
struct HttpRequest
{
    QByteArray method;
    QString path;
    QString rawQuery;
    TextPairs queryItems;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;
    QHostAddress remoteAddress;

    static HttpRequest from(const QHttpServerRequest &request);
    QString queryValue(const QString &name) const;
    QByteArray header(const QByteArray &lowerCaseName) const;
};

struct HttpReply
{
    int status = 200;
    QByteArray contentType; // empty: no Content-Type header at all
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // further headers, as given
};

inline const QByteArray jsonContentType = QByteArrayLiteral("application/json; charset=utf-8");

HttpReply jsonReply(const QJsonObject &object, int status = 200);
// The refusal shape every endpoint uses: {"status":"error","message":...}.
HttpReply errorReply(int status, const QString &message);

// application/x-www-form-urlencoded as PHP reads it: '+' is a space.
TextPairs parseUrlEncoded(const QByteArray &text);
QString pairValue(const TextPairs &pairs, const QString &name);
bool hasPair(const TextPairs &pairs, const QString &name);

std::optional<QJsonObject> jsonObjectBody(const HttpRequest &request);
// Name of the first field that is missing or not JSON text, or an empty string.
QString firstMissingText(const QJsonObject &object, const QStringList &names);
// A JSON number without a fractional part.
std::optional<qint64> integerValue(const QJsonValue &value);
