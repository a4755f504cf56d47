#include "attendanceapi.h"

#include "httpclient.h"

AttendanceApi::AttendanceApi(HttpClient &http, QString baseUrl) : m_http(http), m_baseUrl(std::move(baseUrl))
{}

QCoro::Task<bool> AttendanceApi::ping()
{
    const HttpResponse response =
        co_await m_http.get(HttpClient::buildUrl(m_baseUrl, QStringLiteral("/api/ping.php")), pingTimeLimit);
    co_return !response.failed() && response.statusCode == 200;
}
