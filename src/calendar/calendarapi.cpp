/*
 * Builds GET requests for the calendar endpoints on the base URL, each with the shared time limit,
 * and judges the HTTP response into an ApiResult through ApiReply::judge. List calls demand a
 * "data" array, while the summary uses the success-flag acceptance and takes "data" as an object.
 */
#include "calendar/calendarapi.h"

#include "core/datetimeformat.h"
#include "core/httpclient.h"

CalendarApi::CalendarApi(HttpClient &http, QString baseUrl) : m_http(http), m_baseUrl(std::move(baseUrl)) {}

QString CalendarApi::listPath(List list)
{
    switch (list) {
    case List::Schedules:
        return QStringLiteral("/api/get_schedules.php");
    case List::OffDays:
        return QStringLiteral("/api/get_off_days.php");
    case List::AlternateOff:
        return QStringLiteral("/api/get_alternate_off.php");
    case List::AnnualLeave:
        return QStringLiteral("/api/get_annual_leave.php");
    case List::LeaveBalance:
        return QStringLiteral("/api/annual_leave.php");
    }
    // Reached only for a List value outside the switch; the path is then empty.
    return {};
}

QString CalendarApi::rangeText(QDate from, QDate to)
{
    return DateTimeFormat::format(from, u"yyyy-MM-dd") + u" - " + DateTimeFormat::format(to, u"yyyy-MM-dd");
}

QCoro::Task<ApiResult<QJsonArray>> CalendarApi::getList(List list, QString employeeId) const
{
    HttpRequest request;
    request.url = HttpClient::buildUrl(m_baseUrl, listPath(list), {{QStringLiteral("user"), employeeId}});
    request.headers = {{"Accept", "application/json"}};
    request.timeLimit = timeLimit;
    const HttpResponse response = co_await m_http.send(request);
    // An unaccepted reply is returned as judged and without a value, so the caller sees the
    // judge's own outcome.
    ApiResult<QJsonArray> result{ApiReply::judge(response), {}};
    if (!result.accepted())
        co_return result;
    const QJsonValue data = result.reply.value(QStringLiteral("data"));
    // An accepted reply whose "data" is missing or not an array becomes BadBody with a
    // FormatException kind, so an accepted list result always carries a list.
    if (!data.isArray()) {
        result.outcome = ApiReply::Outcome::BadBody;
        result.errorKind = QStringLiteral("FormatException");
        result.errorText = QStringLiteral("\"data\" is not a list");
        co_return result;
    }
    result.value = data.toArray();
    co_return result;
}

QCoro::Task<ApiResult<QJsonObject>> CalendarApi::getSummary(QString employeeId, QDate from, QDate to) const
{
    HttpRequest request;
    request.url = HttpClient::buildUrl(
        m_baseUrl, QStringLiteral("/api/status.php"),
        {{QStringLiteral("employee"), employeeId}, {QStringLiteral("range"), rangeText(from, to)}});
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.timeLimit = timeLimit;
    const HttpResponse response = co_await m_http.send(request);
    ApiResult<QJsonObject> result{ApiReply::judge(response, Acceptance::SuccessFlag), {}};
    // Unlike getList, an accepted reply without "data" stays accepted with no value, and a "data"
    // that is not an object becomes an empty object through toObject.
    if (result.accepted() && result.reply.contains(QStringLiteral("data")))
        result.value = result.reply.value(QStringLiteral("data")).toObject();
    co_return result;
}
