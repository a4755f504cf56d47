/*
 * Turns requests from the HTTP layer into self-contained HttpRequest copies. It also holds the
 * small helpers that routes use to read query strings, form bodies and JSON, and to build JSON
 * replies. Header names are lower-cased during the copy so that header() can compare them exactly.
 * The parsing helpers give empty values or nullopt rather than failing.
 */
#include "httpmessage.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QUrl>
#include <cmath>

// The method comes from the Qt enum key in upper case, so Post becomes POST, matching the method
// strings the routes register. The query stays fully encoded and is parsed with the same rules as
// a form body.
HttpRequest HttpRequest::from(const QHttpServerRequest &request)
{
    HttpRequest copy;
    const QUrl url = request.url();
    copy.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(
                                 static_cast<int>(request.method())))
                      .toUpper();
    copy.path = url.path();
    copy.rawQuery = url.query(QUrl::FullyEncoded);
    copy.queryItems = parseUrlEncoded(copy.rawQuery.toUtf8());
    for (const auto &[name, value] : request.headers())
        copy.headers.append({name.toLower(), value});
    copy.body = request.body();
    copy.remoteAddress = request.remoteAddress();
    return copy;
}

QString HttpRequest::queryValue(const QString &name) const
{
    return pairValue(queryItems, name);
}

// The first header with that name wins, and the name must be passed in lower case to match.
QByteArray HttpRequest::header(const QByteArray &lowerCaseName) const
{
    for (const auto &[name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

HttpReply jsonReply(const QJsonObject &object, int status)
{
    return {status, jsonContentType, QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

HttpReply errorReply(int status, const QString &message)
{
    return jsonReply({{"status", "error"}, {"message", message}}, status);
}

// For example, "a=1+2&b&&c=%41" gives (a,"1 2"), (b,""), then (c,"A"), with the empty item
// skipped. Only the first '=' splits, so "x=y=z" gives (x,"y=z"). '+' is replaced before percent
// decoding, so an encoded %2B stays a plus.
TextPairs parseUrlEncoded(const QByteArray &text)
{
    TextPairs pairs;
    for (const QByteArray &item : text.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype equals = item.indexOf('=');
        const auto decode = [](QByteArray part) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
        };
        if (equals < 0)
            pairs.append({decode(item), QString()});
        else
            pairs.append({decode(item.left(equals)), decode(item.mid(equals + 1))});
    }
    return pairs;
}

// The first match wins. A missing name and an empty value both give an empty string, which is why
// hasPair exists.
QString pairValue(const TextPairs &pairs, const QString &name)
{
    for (const auto &[key, value] : pairs) {
        if (key == name)
            return value;
    }
    return {};
}

bool hasPair(const TextPairs &pairs, const QString &name)
{
    for (const auto &pair : pairs) {
        if (pair.first == name)
            return true;
    }
    return false;
}

// Malformed JSON, or a top-level array or scalar, gives nullopt.
std::optional<QJsonObject> jsonObjectBody(const HttpRequest &request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString firstMissingText(const QJsonObject &object, const QStringList &names)
{
    for (const QString &name : names) {
        if (!object.value(name).isString())
            return name;
    }
    return {};
}

// For example, 3.0 gives 3, while 2.5 and the JSON text "3" give nullopt; so does any magnitude
// beyond the bound below.
std::optional<qint64> integerValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::abs(number) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(number);
}
