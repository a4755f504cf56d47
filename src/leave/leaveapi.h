#pragma once

#include "core/apiresult.h"
#include "core/orderedjsonobject.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <chrono>

class HttpClient;

// The leave request endpoint, POST {base}/api/insert_Al.php: accepted on status 201, whose value
// is the reply's "data" as it came (undefined when the reply has none).
class LeaveApi
{
public:
    static constexpr std::chrono::milliseconds timeLimit{30000};

    LeaveApi(HttpClient &http, const QString &serverBaseUrl);

    QUrl endpoint() const { return m_endpoint; }
    // The body goes out with its members in the order they were inserted.
    QCoro::Task<ApiResult<QJsonValue>> insertLeave(OrderedJsonObject body) const;

private:
    HttpClient *m_http;
    QUrl m_endpoint;
};
