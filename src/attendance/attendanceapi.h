#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTime>
#include <chrono>
#include <optional>

class HttpClient;
struct HttpResponse;

// How a reply to a JSON endpoint was judged,
// rules applied in this order:
//   1. no reply (no connection, name lookup, the time limit ran out): Exception, error text;
//   2. a status other than 200: HttpFailure, statusCode;
//   3. 200 with a JSON object: Accepted when "status" is "success", else Refused with "message"
//      (a missing "message" reads as the text "null");
//   4. 200 with a body that is not a JSON object: Exception, the parse error's text.
struct JsonReplyOutcome
{
    enum class Kind { Accepted, Refused, HttpFailure, Exception };

    Kind kind = Kind::Exception;
    int statusCode = 0;
    QString message;   // Refused: the reply's "message"
    QString error;     // Exception: what went wrong
    QJsonObject reply; // Accepted / Refused: the whole reply
    QString rawBody;   // what arrived, for diagnostics

    bool accepted() const { return kind == Kind::Accepted; }
    // The parsed reply as text, for the "Server response for record ..." diagnostic.
    QString replyText() const;

    static JsonReplyOutcome judge(const HttpResponse &response);
};

struct PingOutcome
{
    bool reachable = false;
    int statusCode = 0;
    QString error; // set when no reply arrived
};

struct ShiftTimeOutcome
{
    JsonReplyOutcome reply;
    QString timeInText;         // the reply's "time_in", as sent
    std::optional<QTime> start; // hour and minute of the scheduled start; empty when unreadable
    QString parseError;         // why start is empty although the reply was accepted
};

struct LogsOutcome
{
    JsonReplyOutcome reply;
    QJsonArray data; // the reply's "data" when accepted (entries checked by the caller)
};

// The attendance server's endpoints under "{base}/api/", each with its time limit
// and a typed outcome. Query values are percent-encoded as URL components, so an employee ID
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

    // POST mark_attendance.php, form fields employee_id, type, timestamp (in that order).
    QCoro::Task<JsonReplyOutcome> markAttendance(QString employeeId, QString type, QString timestampText);
    // POST mark_attendance.php for a late check-in: employee_id, type "time_in", description;
    // no timestamp (the server stamps it).
    QCoro::Task<JsonReplyOutcome> markLateAttendance(QString employeeId, QString description);
    // GET ping.php; reachable when the status is 200 (the body is not read).
    QCoro::Task<PingOutcome> checkReachable();
    // The same as a plain yes/no.
    QCoro::Task<bool> ping();
    // GET get_logs.php?employee_id=...
    QCoro::Task<LogsOutcome> getLogs(QString employeeId);
    // GET get_shift_time.php?user=...
    QCoro::Task<ShiftTimeOutcome> getShiftTime(QString employeeId);

    // "H:MM[:SS]" (leading zeros optional): hour and minute; further parts ignored.
    static std::optional<QTime> parseShiftTime(const QString &text, QString *error = nullptr);

    QString markAttendanceUrl() const;

private:
    HttpClient &m_http;
    QString m_baseUrl;
};
