/*
 * Turns a judged reply of the leave endpoint into what the leave dialog shows. fromReply tries its
 * rules in turn. Bodies that are not JSON objects go to unreadable, which sorts them by text
 * markers. An object reply takes its text from the "message" member, with a fallback chosen by
 * status.
 */
#include "leave/leaverequestresult.h"

#include "core/apiresult.h"

namespace {
bool containsAny(const QString &body, std::initializer_list<QStringView> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&body](QStringView needle) { return body.contains(needle); });
}

LeaveRequestResult unreadable(const ApiReply &reply)
{
    const QString &body = reply.rawBody;
    LeaveRequestResult result{.success = false, .statusCode = reply.statusCode};
    // HTML is tested before the PHP markers, so an HTML error page that also contains "Warning"
    // counts as HTML and keeps 500 units.
    if (containsAny(body, {u"<html>", u"<!DOCTYPE"})) {
        result.message =
            QStringLiteral("Server returned HTML instead of JSON. Please check server configuration.");
        result.rawResponse = LeaveRequestResult::bodyStart(body, 500);
    } else if (containsAny(body, {u"Fatal error", u"Parse error", u"Warning", u"Notice"})) {
        result.message = QStringLiteral("Server configuration error. Please contact administrator.");
        result.errorDetails = LeaveRequestResult::bodyStart(body, 300);
    } else {
        result.message = QStringLiteral("Invalid response format from server.");
        result.parseError = reply.bodyError;
        result.rawResponse = LeaveRequestResult::bodyStart(body, 200);
    }
    return result;
}

QString objectMessage(const ApiReply &reply, const QString &fallback)
{
    // When memberText yields nothing for the "message" member, the fallback is returned instead.
    return ApiReply::memberText(reply.reply.value(QStringLiteral("message"))).value_or(fallback);
}
} // namespace

QString LeaveRequestResult::bodyStart(const QString &body, qsizetype n)
{
    // Example: with n 500, a 700-unit body gives its first 500 units plus "...", 503 in all; a
    // 500-unit body comes back whole.
    return body.size() <= n ? body : body.left(n) + u"...";
}

LeaveRequestResult LeaveRequestResult::fromReply(const ApiReply &reply)
{
    // No reply arrived, so these failures leave statusCode empty.
    if (reply.outcome == ApiReply::Outcome::NoReply) {
        if (reply.errorKind == QLatin1String("TimeoutException"))
            return failure(u"Unexpected error occurred: " + timeoutError);
        // The client's own message: what failed, in the employee's words.
        return failure(u"Network connection error: " +
                       (reply.failure ? reply.failureText() : reply.errorText));
    }
    // The empty body is checked before the object test, so it gets its own message rather than one
    // of the unreadable ones.
    if (reply.rawBody.isEmpty())
        return {.success = false,
                .message = QStringLiteral("Empty response from server. Please try again."),
                .statusCode = reply.statusCode};
    if (!reply.hasObjectBody)
        return unreadable(reply);
    if (reply.accepted())
        return {.success = true,
                .message = objectMessage(reply, QStringLiteral("Leave request submitted successfully!")),
                .data = reply.reply.value(QStringLiteral("data"))};
    const int status = reply.statusCode;
    // Example: 422 with no usable "message" gives "Invalid request data."; 503 gives "Server error
    // occurred."; a status under 400 that was not accepted gives the last text.
    const QString fallback = status >= 400 && status <= 499 ? QStringLiteral("Invalid request data.")
                             : status >= 500                ? QStringLiteral("Server error occurred.")
                                             : QStringLiteral("Unexpected response from server.");
    return {.success = false, .message = objectMessage(reply, fallback), .statusCode = status};
}
