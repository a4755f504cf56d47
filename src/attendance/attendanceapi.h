#pragma once

#include "core/apiresult.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QString>
#include <QTime>
#include <chrono>
#include <optional>

class HttpClient;

// The scheduled start of work, as get_shift_time.php sent it.
struct ShiftTime
{
    QString text;               // the reply's "time_in", as sent
    std::optional<QTime> start; // hour and minute; empty when unreadable
    QString parseError;         // why start is empty
};

// The attendance server's endpoints under "{base}/api/", each with its time limit, judged once
// into an ApiResult. Query values are percent-encoded as URL components, so an employee ID
// holding '&', '=' or '#' stays one value.
class AttendanceApi
{
public:
    static constexpr std::chrono::milliseconds markAttendanceTimeLimit{8000};
    static constexpr std::chrono::milliseconds markLateAttendanceTimeLimit{10000};
    static constexpr std::chrono::milliseconds pingTimeLimit{5000};
    static constexpr std::chrono::milliseconds getLogsTimeLimit{8000};
    static constexpr std::chrono::milliseconds getShiftTimeTimeLimit{8000};

    AttendanceApi(HttpClient &http, QString baseUrl);

    bool isConfigured() const { return !m_baseUrl.isEmpty(); }

    // POST mark_attendance.php, form fields employee_id, type, timestamp (in that order).
    QCoro::Task<ApiResult<>> markAttendance(QString employeeId, QString type, QString timestampText) const;
    // POST mark_attendance.php for a late check-in: employee_id, type "time_in", description;
    // no timestamp (the server stamps it).
    QCoro::Task<ApiResult<>> markLateAttendance(QString employeeId, QString description) const;
    // GET ping.php; accepted when the status is 200 (the body is not read).
    QCoro::Task<ApiResult<>> ping() const;
    // GET get_logs.php?employee_id=...; the reply's "data" when accepted (entries checked by
    // the caller).
    QCoro::Task<ApiResult<QJsonArray>> getLogs(QString employeeId) const;
    // GET get_shift_time.php?user=...; the shift time when accepted.
    QCoro::Task<ApiResult<ShiftTime>> getShiftTime(QString employeeId) const;

    // "H:MM[:SS]" (leading zeros optional): hour and minute; further parts ignored.
    static std::optional<QTime> parseShiftTime(const QString &text, QString *error = nullptr);

    QString markAttendanceUrl() const;

private:
    HttpClient &m_http;
    QString m_baseUrl;
};
