#pragma once

#include "account/account.h"
#include "leave/leaverequestresult.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

class LeaveApi;

// Sends one annual leave request for the signed-in employee and turns whatever comes back (a
// JSON reply, an HTML error page, a PHP warning, an empty body, no reply) into one result with a
// message fit to show. Prints what it sent and what the server really answered.
class AnnualLeaveApiService
{
public:
    // account: the signed-in employee with the whole name, none when a part of it is missing.
    AnnualLeaveApiService(const LeaveApi &api, std::optional<Account> account);

    // Nothing is sent without the whole account. Always completes with a result, never with an error, also
    // when the caller has gone meanwhile (nothing of this object is read after the wait).
    QCoro::Task<LeaveRequestResult> submitLeaveRequest(QString description, QString fromDate, int noOfLeaves,
                                                       QString toDate) const;

    // "2026-01-05": year of 4 digits, month and day of 2.
    static QString formatDateForAPI(QDate date);

private:
    const LeaveApi &m_api;
    std::optional<Account> m_account;
};
