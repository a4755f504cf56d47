#pragma once

#include "core/exchangefailure.h"
#include "core/httpheaders.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

struct HttpResponse;

// What makes a reply of the attendance server an acceptance.
enum class Acceptance {
    StatusSuccess, // status 200 and the text member "status" equal to "success"
    SuccessFlag,   // status 200 and the boolean member "success" true
    Created,       // status 201
    StatusOnly,    // status 200; the body is not read
};

// One reply of the attendance server, judged once, in this order:
//   1. no reply (no connection, a network error, the time limit ran out): NoReply;
//   2. a status that is not the accepting one: HttpError;
//   3. a body that is not one JSON object: BadBody (not for StatusOnly);
//   4. Accepted when the acceptance rule holds, else Refused with the reply's "message"
//      (a missing "message" reads as the text "null").
// Whatever the outcome, the body of a reply that arrived is read as JSON (not for StatusOnly), so
// a caller can still tell an error status with a JSON object from one with an HTML page.
struct ApiReply
{
    enum class Outcome { Accepted, Refused, HttpError, NoReply, BadBody };

    Outcome outcome = Outcome::NoReply;
    int statusCode = 0; // 0 when no reply arrived
    QString errorKind;  // NoReply: "TimeoutException" or "ClientException"; BadBody: "FormatException"
    QString errorText;  // NoReply and BadBody: what went wrong
    QString message;    // Refused: the reply's "message"
    QJsonObject reply;  // Accepted and Refused: the whole reply; HttpError: the body if an object
    bool hasObjectBody = false; // the body is one JSON object (then it is in reply)
    QString bodyError;          // why the body is not one JSON object, when it is not
    QString rawBody;            // what arrived, for diagnostics
    HttpHeaders headers;        // what arrived, for diagnostics
    // NoReply, HttpError and BadBody: what went wrong, in the employee's words.
    std::optional<ExchangeFailure> failure;

    bool accepted() const { return outcome == Outcome::Accepted; }
    // No usable reply: nothing arrived, or what arrived was not a JSON object.
    bool isException() const { return outcome == Outcome::NoReply || outcome == Outcome::BadBody; }
    // "{errorKind}: {errorText}"
    QString error() const;
    // The failure's sentence for the employee, or "" when the exchange did not fail.
    QString failureText() const { return failure ? failure->text() : QString(); }
    // The body as it arrived, trimmed and cut short, for "Server response ..." diagnostics.
    QString replyText() const;

    static ApiReply judge(const HttpResponse &response, Acceptance acceptance = Acceptance::StatusSuccess);
    // A member as text: a text as it is, any other value as its JSON; nothing when the member is
    // missing or null.
    static std::optional<QString> memberText(const QJsonValue &member);
};

// A judged reply and what the endpoint read from it (set only where the endpoint says).
template <typename T = std::monostate> struct ApiResult : ApiReply
{
    std::optional<T> value;
};
