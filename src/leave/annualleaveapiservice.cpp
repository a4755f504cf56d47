/*
 * Sends one annual leave request and prints what was sent and what came back before it is
 * classified. submitLeaveRequest first checks for the account, then builds the body from the
 * account and the caller's values. It awaits LeaveApi::insertLeave, prints the reply through
 * printReply and returns LeaveRequestResult::fromReply's result. formatDateForAPI makes the date
 * strings callers pass in.
 */
#include "leave/annualleaveapiservice.h"

#include "core/diagnostics.h"
#include "core/orderedjsonobject.h"
#include "leave/leaveapi.h"

using Diagnostics::print;

namespace {
// What the server sent, before it is classified.
void printReply(const ApiReply &reply)
{
    // With no reply there is no status or body: only a timeout prints a line, and other no-reply
    // kinds print nothing.
    if (reply.outcome == ApiReply::Outcome::NoReply) {
        if (reply.errorKind == QLatin1String("TimeoutException"))
            print(u"Unexpected error: " + LeaveRequestResult::timeoutError);
        return;
    }
    print(u"Response status: " + QString::number(reply.statusCode));
    print(u"Response headers: " + headersForDiagnostics(reply.headers));
    print(u"Response body: " + Diagnostics::replyBody(reply.rawBody));
    // A non-empty body that is not a JSON object, such as an HTML page or warning text, gets its
    // parse error and the raw body printed as well.
    if (!reply.rawBody.isEmpty() && !reply.hasObjectBody) {
        print(u"JSON Parse Error: " + reply.bodyError);
        print(u"Raw response: " + Diagnostics::replyBody(reply.rawBody));
    }
}
} // namespace

AnnualLeaveApiService::AnnualLeaveApiService(const LeaveApi &api, std::optional<Account> account)
    : m_api(api), m_account(std::move(account))
{}

QString AnnualLeaveApiService::formatDateForAPI(QDate date)
{
    // Zero-padded, so 5 January 2026 gives "2026-01-05" and year 800 gives "0800".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<LeaveRequestResult> AnnualLeaveApiService::submitLeaveRequest(QString description,
                                                                          QString fromDate, int noOfLeaves,
                                                                          QString toDate) const
{
    // Without the account nothing is printed or sent.
    if (!m_account)
        co_return LeaveRequestResult::failure(QStringLiteral("User data not found. Please login again."));

    OrderedJsonObject body;
    // insert returns the object, so the fields chain onto one body.
    body.insert(QStringLiteral("employee_id"), m_account->employeeId)
        .insert(QStringLiteral("first_name"), m_account->firstName)
        .insert(QStringLiteral("last_name"), m_account->lastName)
        .insert(QStringLiteral("from_date"), fromDate)
        .insert(QStringLiteral("to_date"), toDate)
        .insert(QStringLiteral("no_of_leaves"), noOfLeaves)
        .insert(QStringLiteral("description"), description);
    print(u"Sending request to: " + m_api.endpoint().toString());
    print(u"Request body: " + QString::fromUtf8(body.toJson()));

    const ApiResult<QJsonValue> reply = co_await m_api.insertLeave(body);
    printReply(reply);
    co_return LeaveRequestResult::fromReply(reply);
}
