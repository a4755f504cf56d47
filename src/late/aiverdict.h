#pragma once

#include <QString>

struct HttpResponse;

// What the AI service said about a reason. It can only block a reason: everything but a
// readable rejection lets the reason go on.
struct AiVerdict
{
    enum class Outcome {
        Accepted,   // "valid" is true
        Rejected,   // "valid" is false: the reason is refused with `message`
        Unreadable, // no verdict in what came back (a status that is not 200, a text without one)
        Failed,     // no usable reply at all; `failure` says why, for one diagnostic line
    };

    Outcome outcome = Outcome::Unreadable;
    QString message; // Rejected: what the employee is shown
    QString failure; // Failed: what went wrong

    bool rejected() const { return outcome == Outcome::Rejected; }

    static AiVerdict failed(QString why) { return {Outcome::Failed, {}, std::move(why)}; }
    // Judges the service's reply: the verdict is read from content[0].text.
    static AiVerdict fromReply(const HttpResponse &response);
    // Reads the verdict object out of the reply's text: from its first "{" to its last "}".
    static AiVerdict fromText(const QString &text);
};
