#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

struct ApiReply;

// What became of one leave request, as the leave dialog receives it.
struct LeaveRequestResult
{
    bool success = false;                // only an accepted request
    QString message;                     // fit to show to the employee
    std::optional<int> statusCode;       // a reply arrived and was not an acceptance
    QJsonValue data;                     // acceptance: the reply's "data" as it came
    std::optional<QString> parseError;   // unreadable reply, neither HTML nor a PHP error
    std::optional<QString> rawResponse;  // start of an unreadable reply that is HTML, or of the last kind
    std::optional<QString> errorDetails; // start of an unreadable reply holding a PHP error text

    // The error a request that ran out of time ends with.
    static inline const QString timeoutError =
        QStringLiteral("Exception: Request timeout. Please check your internet connection.");

    static LeaveRequestResult failure(const QString &message)
    {
        return {.success = false, .message = message};
    }
    // The reply of insert_Al.php judged with Acceptance::Created, read by the first fitting rule:
    // empty body; not a JSON object holding HTML, or a PHP error, or anything else; an object
    // with status 201, 4xx, 5xx or any other status. A reply that never arrived is a failure.
    static LeaveRequestResult fromReply(const ApiReply &reply);
    // The whole body when it has at most n UTF-16 units, else its first n and "...".
    static QString bodyStart(const QString &body, qsizetype n);
};
