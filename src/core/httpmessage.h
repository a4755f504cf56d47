#pragma once

#include "core/exchangefailure.h"
#include "core/httpheaders.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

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
