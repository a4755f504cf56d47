/*
 * Turns one raw HTTP response into an ApiReply by asking, in a fixed order, whether anything
 * arrived, whether the status is the accepting one, whether the body is one JSON object and
 * whether the acceptance rule holds. judge() copies the status, body and headers first, so every
 * outcome keeps them for diagnostics. It parses the body before testing the status, so an error
 * status still carries its JSON object when there is one. holds() and acceptingStatus() hold the
 * per-Acceptance rules, and memberText() turns the refusal message into text.
 */
#include "core/apiresult.h"

#include "core/diagnostics.h"
#include "core/httpclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
// Only Created expects 201; every other rule, StatusOnly included, expects 200.
int acceptingStatus(Acceptance acceptance)
{
    return acceptance == Acceptance::Created ? 201 : 200;
}

// Created and StatusOnly need nothing from the body; the final return is reached only for a value
// outside the enum.
bool holds(const QJsonObject &reply, Acceptance acceptance)
{
    switch (acceptance) {
    case Acceptance::StatusSuccess: {
        const QJsonValue status = reply.value(QStringLiteral("status"));
        // A "status" that is not a string fails rather than being converted.
        return status.isString() && status.toString() == QLatin1String("success");
    }
    case Acceptance::SuccessFlag:
        // A missing or non-boolean "success" counts as false.
        return reply.value(QStringLiteral("success")).toBool(false);
    case Acceptance::Created:
    case Acceptance::StatusOnly:
        return true;
    }
    return false;
}

} // namespace

std::optional<QString> ApiReply::memberText(const QJsonValue &member)
{
    if (member.isString())
        return member.toString();
    // Missing and null give nothing, and judge() then substitutes the text "null".
    if (member.isUndefined() || member.isNull())
        return std::nullopt;
    // The value written as a one-element JSON array, without its brackets.
    return QString::fromUtf8(QJsonDocument(QJsonArray{member}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

QString ApiReply::replyText() const
{
    return Diagnostics::replyBody(rawBody.trimmed());
}

QString ApiReply::error() const
{
    return errorKind + u": " + errorText;
}

ApiReply ApiReply::judge(const HttpResponse &response, Acceptance acceptance)
{
    ApiReply judged;
    judged.statusCode = response.statusCode;
    judged.rawBody = response.body;
    judged.headers = response.headers;
    // Nothing arrived: the error kind and text come from the transport, and no body is parsed.
    if (response.failed()) {
        judged.outcome = Outcome::NoReply;
        judged.errorKind = response.errorKind();
        judged.errorText = response.errorText;
        judged.failure = response.why;
        return judged;
    }
    // StatusOnly returns before any parsing, so hasObjectBody stays false and reply stays empty.
    if (acceptance == Acceptance::StatusOnly) {
        judged.outcome =
            response.statusCode == acceptingStatus(acceptance) ? Outcome::Accepted : Outcome::HttpError;
        if (!judged.accepted())
            judged.failure = ExchangeFailure::errorStatus(response.statusCode);
        return judged;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(response.body.toUtf8(), &parseError);
    // A parse that succeeds but yields an array or a plain value is still not an object body.
    judged.hasObjectBody = parseError.error == QJsonParseError::NoError && document.isObject();
    if (judged.hasObjectBody)
        judged.reply = document.object();
    else
        judged.bodyError =
            parseError.error != QJsonParseError::NoError
                ? QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                : QStringLiteral("the reply is not a JSON object");
    // The status is tested after parsing, so an HttpError keeps a JSON body in reply; errorKind
    // and errorText stay empty here.
    if (response.statusCode != acceptingStatus(acceptance)) {
        judged.outcome = Outcome::HttpError;
        judged.failure = ExchangeFailure::errorStatus(response.statusCode);
        return judged;
    }
    // Reached only with the accepting status; "FormatException" is the kind that error() prints.
    if (!judged.hasObjectBody) {
        judged.outcome = Outcome::BadBody;
        judged.errorKind = QStringLiteral("FormatException");
        judged.errorText = judged.bodyError;
        judged.failure = ExchangeFailure::unreadableReply();
        return judged;
    }
    if (holds(judged.reply, acceptance)) {
        judged.outcome = Outcome::Accepted;
        return judged;
    }
    judged.outcome = Outcome::Refused;
    // A message that is not a string, such as a number, is kept as its JSON text.
    judged.message =
        memberText(judged.reply.value(QStringLiteral("message"))).value_or(QStringLiteral("null"));
    return judged;
}
