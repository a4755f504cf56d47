#include "attendanceapi.h"

#include "httpclient.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
QUrl endpointUrl(const QString &base, const QString &path, const QString &queryKey,
                 const QString &queryValue = {})
{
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
    return {
        {QStringLiteral("employee_id"), employeeId}, {QStringLiteral("type"), type}, {thirdName, thirdValue}};
}
} // namespace

QString JsonReplyOutcome::replyText() const
{
    // The body as it arrived (for a JSON reply that is the parsed object's text).
    return rawBody.trimmed();
}

JsonReplyOutcome JsonReplyOutcome::judge(const HttpResponse &response)
{
    JsonReplyOutcome outcome;
    outcome.statusCode = response.statusCode;
    outcome.rawBody = response.body;
    if (response.failed()) {
        outcome.kind = Kind::Exception;
        outcome.error = response.errorKind() + QStringLiteral(": ") + response.errorText;
        return outcome;
    }
    if (response.statusCode != 200) {
        outcome.kind = Kind::HttpFailure;
        return outcome;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(response.body.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        outcome.kind = Kind::Exception;
        outcome.error = QStringLiteral("FormatException: %1 at offset %2")
                            .arg(parseError.errorString())
                            .arg(parseError.offset);
        return outcome;
    }
    if (!document.isObject()) {
        outcome.kind = Kind::Exception;
        outcome.error = QStringLiteral("FormatException: the reply is not a JSON object");
        return outcome;
    }
    outcome.reply = document.object();
    if (outcome.reply.value(QStringLiteral("status")).toString() == QLatin1String("success") &&
        outcome.reply.value(QStringLiteral("status")).isString()) {
        outcome.kind = Kind::Accepted;
        return outcome;
    }
    outcome.kind = Kind::Refused;
    const QJsonValue message = outcome.reply.value(QStringLiteral("message"));
    if (message.isString())
        outcome.message = message.toString();
    else if (message.isUndefined() || message.isNull())
        outcome.message = QStringLiteral("null");
    else
        outcome.message = QString::fromUtf8(QJsonDocument(QJsonArray{message}).toJson(QJsonDocument::Compact))
                              .mid(1)
                              .chopped(1);
    return outcome;
}

AttendanceApi::AttendanceApi(HttpClient &http, QString baseUrl) : m_http(http), m_baseUrl(std::move(baseUrl))
{}

QString AttendanceApi::markAttendanceUrl() const
{
    return m_baseUrl + QStringLiteral("/api/mark_attendance.php");
}

QCoro::Task<JsonReplyOutcome> AttendanceApi::markAttendance(QString employeeId, QString type,
                                                            QString timestampText)
{
    // Built before the co_await: GCC 12 miscompiles string literals inside a co_await operand.
    const QUrl url = markUrl(m_baseUrl);
    const HttpFields fields = markFields(employeeId, type, QStringLiteral("timestamp"), timestampText);
    const HttpResponse response = co_await m_http.postForm(url, fields, markAttendanceTimeLimit);
    co_return JsonReplyOutcome::judge(response);
}

QCoro::Task<JsonReplyOutcome> AttendanceApi::markLateAttendance(QString employeeId, QString description)
{
    const QUrl url = markUrl(m_baseUrl);
    const HttpFields fields =
        markFields(employeeId, QStringLiteral("time_in"), QStringLiteral("description"), description);
    const HttpResponse response = co_await m_http.postForm(url, fields, markLateAttendanceTimeLimit);
    co_return JsonReplyOutcome::judge(response);
}

QCoro::Task<PingOutcome> AttendanceApi::checkReachable()
{
    const QUrl url = endpointUrl(m_baseUrl, QStringLiteral("/api/ping.php"), {});
    const HttpResponse response = co_await m_http.get(url, pingTimeLimit);
    PingOutcome outcome;
    outcome.statusCode = response.statusCode;
    if (response.failed())
        outcome.error = response.errorKind() + QStringLiteral(": ") + response.errorText;
    outcome.reachable = !response.failed() && response.statusCode == 200;
    co_return outcome;
}

QCoro::Task<bool> AttendanceApi::ping()
{
    const PingOutcome outcome = co_await checkReachable();
    co_return outcome.reachable;
}

QCoro::Task<LogsOutcome> AttendanceApi::getLogs(QString employeeId)
{
    const QUrl url = endpointUrl(m_baseUrl, QStringLiteral("/api/get_logs.php"),
                                 QStringLiteral("employee_id"), employeeId);
    const HttpResponse response = co_await m_http.get(url, getLogsTimeLimit);
    LogsOutcome outcome{JsonReplyOutcome::judge(response), {}};
    if (outcome.reply.accepted())
        outcome.data = outcome.reply.reply.value(QStringLiteral("data")).toArray();
    co_return outcome;
}

QCoro::Task<ShiftTimeOutcome> AttendanceApi::getShiftTime(QString employeeId)
{
    const QUrl url =
        endpointUrl(m_baseUrl, QStringLiteral("/api/get_shift_time.php"), QStringLiteral("user"), employeeId);
    const HttpResponse response = co_await m_http.get(url, getShiftTimeTimeLimit);
    ShiftTimeOutcome outcome{JsonReplyOutcome::judge(response), {}, std::nullopt, {}};
    if (outcome.reply.accepted()) {
        const QJsonValue timeIn = outcome.reply.reply.value(QStringLiteral("time_in"));
        outcome.timeInText = timeIn.toString();
        if (!timeIn.isString())
            outcome.parseError = QStringLiteral("\"time_in\" is not a text");
        else
            outcome.start = parseShiftTime(outcome.timeInText, &outcome.parseError);
    }
    co_return outcome;
}

std::optional<QTime> AttendanceApi::parseShiftTime(const QString &text, QString *error)
{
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
