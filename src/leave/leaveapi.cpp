/*
 * Sends the leave request. The constructor fixes the endpoint once. insertLeave posts the ordered
 * JSON body through the shared HttpClient and judges the reply, counting only status 201 as
 * acceptance.
 */
#include "leave/leaveapi.h"

#include "core/httpclient.h"

LeaveApi::LeaveApi(HttpClient &http, const QString &serverBaseUrl)
    : m_http(&http), m_endpoint(HttpClient::buildUrl(serverBaseUrl, QStringLiteral("/api/insert_Al.php")))
{}

QCoro::Task<ApiResult<QJsonValue>> LeaveApi::insertLeave(OrderedJsonObject body) const
{
    HttpRequest request;
    request.method = "POST";
    request.url = m_endpoint;
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
    request.body = body.toJson();
    request.timeLimit = timeLimit;
    // Nothing of this object is read after the wait: the request may outlive its caller.
    HttpClient &http = *m_http;
    const HttpResponse response = co_await http.send(request);
    // The value starts empty and takes "data" only on acceptance, so a refused reply carries no
    // value.
    ApiResult<QJsonValue> result{ApiReply::judge(response, Acceptance::Created), {}};
    if (result.accepted())
        result.value = result.reply.value(QStringLiteral("data"));
    co_return result;
}
