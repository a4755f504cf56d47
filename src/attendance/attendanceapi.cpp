/*
 * Sends requests to the attendance server's endpoints through the shared HttpClient and turns each
 * response into an ApiResult. Helpers in the anonymous namespace build URLs and form fields. Each
 * coroutine builds them before awaiting the HTTP call, then judges the response with
 * ApiReply::judge. getLogs and getShiftTime read a value out of the reply only when it is
 * accepted. parseShiftTime is static, so it can be used without a client.
 */
#include "attendance/attendanceapi.h"

#include "core/httpclient.h"

#include <QJsonObject>

namespace {
QUrl endpointUrl(const QString &base, const QString &path, const QString &queryKey,
                 const QString &queryValue = {})
{
    // An empty query key gives a URL with no query at all; ping uses this form.
    if (queryKey.isEmpty())
        return HttpClient::buildUrl(base, path);
    return HttpClient::buildUrl(base, path, {{queryKey, queryValue}});
}

QUrl markUrl(const QString &base)
{
    return HttpClient::buildUrl(base, QStringLiteral("/api/mark_attendance.php"));
}

HttpFields markFields(const QString &employeeId, const QString &type, const QString &thirdName,
                      const QString &thirdValue)
{
    // The fields stay in this order: employee_id, type, then the third field named by the caller.
    return {
        {QStringLiteral("employee_id"), employeeId}, {QStringLiteral("type"), type}, {thirdName, thirdValue}};
}
} // namespace

AttendanceApi::AttendanceApi(HttpClient &http, QString baseUrl) : m_http(http), m_baseUrl(std::move(baseUrl))
{}

QString AttendanceApi::markAttendanceUrl() const
{
    return m_baseUrl + QStringLiteral("/api/mark_attendance.php");
}

QCoro::Task<ApiResult<>> AttendanceApi::markAttendance(QString employeeId, QString type,
                                                       QString timestampText) const
{
    // Built before the co_await: GCC 12 miscompiles string literals inside a co_await operand.
    const QUrl url = markUrl(m_baseUrl);
    const HttpFields fields = markFields(employeeId, type, QStringLiteral("timestamp"), timestampText);
    const HttpResponse response = co_await m_http.postForm(url, fields, markAttendanceTimeLimit);
    co_return ApiResult<>{ApiReply::judge(response), {}};
}

QCoro::Task<ApiResult<>> AttendanceApi::markLateAttendance(QString employeeId, QString description) const
{
    const QUrl url = markUrl(m_baseUrl);
    const HttpFields fields =
        markFields(employeeId, QStringLiteral("time_in"), QStringLiteral("description"), description);
    const HttpResponse response = co_await m_http.postForm(url, fields, markLateAttendanceTimeLimit);
    co_return ApiResult<>{ApiReply::judge(response), {}};
}

QCoro::Task<ApiResult<>> AttendanceApi::ping() const
{
    const QUrl url = endpointUrl(m_baseUrl, QStringLiteral("/api/ping.php"), {});
    const HttpResponse response = co_await m_http.get(url, pingTimeLimit);
    // StatusOnly accepts on the status code alone, so an empty or non-JSON ping body still passes.
    co_return ApiResult<>{ApiReply::judge(response, Acceptance::StatusOnly), {}};
}

QCoro::Task<ApiResult<QJsonArray>> AttendanceApi::getLogs(QString employeeId) const
{
    const QUrl url = endpointUrl(m_baseUrl, QStringLiteral("/api/get_logs.php"),
                                 QStringLiteral("employee_id"), employeeId);
    const HttpResponse response = co_await m_http.get(url, getLogsTimeLimit);
    ApiResult<QJsonArray> result{ApiReply::judge(response), {}};
    // value keeps its empty default when the reply is refused. An accepted reply whose "data" is
    // missing or not an array also gives an empty array.
    if (result.accepted())
        result.value = result.reply.value(QStringLiteral("data")).toArray();
    co_return result;
}

QCoro::Task<ApiResult<ShiftTime>> AttendanceApi::getShiftTime(QString employeeId) const
{
    const QUrl url =
        endpointUrl(m_baseUrl, QStringLiteral("/api/get_shift_time.php"), QStringLiteral("user"), employeeId);
    const HttpResponse response = co_await m_http.get(url, getShiftTimeTimeLimit);
    ApiResult<ShiftTime> result{ApiReply::judge(response), {}};
    if (result.accepted()) {
        ShiftTime shift;
        const QJsonValue timeIn = result.reply.value(QStringLiteral("time_in"));
        shift.text = timeIn.toString();
        // An accepted reply still yields a ShiftTime when time_in is unusable. start is then empty
        // and parseError says why, so callers must check start rather than accepted(). A non-text
        // time_in leaves text empty.
        if (!timeIn.isString())
            shift.parseError = QStringLiteral("\"time_in\" is not a text");
        else
            shift.start = parseShiftTime(shift.text, &shift.parseError);
        result.value = shift;
    }
    co_return result;
}

std::optional<QTime> AttendanceApi::parseShiftTime(const QString &text, QString *error)
{
    // "9:05:30" splits into 9, 05 and 30, and gives 09:05 with the seconds ignored. "9" alone
    // fails for having fewer than two parts. "25:00" reads as numbers but is refused as out of
    // range.
    const QStringList parts = text.split(u':');
    auto fail = [&](const QString &why) -> std::optional<QTime> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (parts.size() < 2)
        return fail(QStringLiteral("Invalid shift time: ") + text);
    bool hourOk = false;
    bool minuteOk = false;
    // Decimal integers as a strict parser reads them: optional sign, digits, nothing else.
    const int hour = parts[0].toInt(&hourOk, 10);
    const int minute = parts[1].toInt(&minuteOk, 10);
    if (!hourOk || !minuteOk)
        return fail(QStringLiteral("Invalid shift time: ") + text);
    const QTime start(hour, minute);
    if (!start.isValid())
        return fail(QStringLiteral("Shift time out of range: ") + text);
    return start;
}
