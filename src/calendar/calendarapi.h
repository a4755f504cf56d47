#pragma once

#include "core/apiresult.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <chrono>

class HttpClient;

// The calendar's own endpoints under "{base}/api/": the lists of schedules, off days,
// alternate off days, leave and the leave balance, and the monthly summary. Each has a time
// limit, so a silent server cannot hold a request open for the page's whole life.
class CalendarApi
{
public:
    enum class List { Schedules, OffDays, AlternateOff, AnnualLeave, LeaveBalance };

    static constexpr std::chrono::milliseconds timeLimit{30000};

    CalendarApi(HttpClient &http, QString baseUrl);

    // GET {list}.php?user=...: the reply's "data" when accepted; a "data" that is not a list is
    // a bad body.
    QCoro::Task<ApiResult<QJsonArray>> getList(List list, QString employeeId) const;
    // GET status.php?employee=...&range=yyyy-MM-dd - yyyy-MM-dd: the reply's "data" object
    // when "success" is true.
    QCoro::Task<ApiResult<QJsonObject>> getSummary(QString employeeId, QDate from, QDate to) const;

    // "{from} - {to}", as sent (before encoding) in the range query.
    static QString rangeText(QDate from, QDate to);
    static QString listPath(List list);

private:
    HttpClient &m_http;
    QString m_baseUrl;
};
