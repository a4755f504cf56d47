#pragma once

#include "httpmessage.h"

#include <QHash>
#include <functional>

// Maps "METHOD path" to a handler; unknown paths answer 404, known paths with another method 405.
class Router
{
public:
    using Handler = std::function<HttpReply(const HttpRequest &)>;

    void add(const QByteArray &method, const QString &path, Handler handler);
    HttpReply handle(const HttpRequest &request) const;

private:
    QHash<QString, QHash<QByteArray, Handler>> m_routes;
};
