#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>

class HttpClient;

// The attendance server's endpoints under "{base}/api/", each with its own time limit.
class AttendanceApi
{
public:
    static constexpr std::chrono::milliseconds pingTimeLimit{5000};

    AttendanceApi(HttpClient &http, QString baseUrl);

    // The server is reachable when ping.php answers 200; the body is not read.
    QCoro::Task<bool> ping();

private:
    HttpClient &m_http;
    QString m_baseUrl;
};
