#include "core/apiresult.h"

#include "core/httpclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
int acceptingStatus(Acceptance acceptance)
{
    return acceptance == Acceptance::Created ? 201 : 200;
}

bool holds(const QJsonObject &reply, Acceptance acceptance)
{
    switch (acceptance) {
    case Acceptance::StatusSuccess: {
        const QJsonValue status = reply.value(QStringLiteral("status"));
        return status.isString() && status.toString() == QLatin1String("success");
    }
    case Acceptance::SuccessFlag:
        return reply.value(QStringLiteral("success")).toBool(false);
    case Acceptance::Created:
    case Acceptance::StatusOnly:
        return true;
    }
    return false;
}

// The member as text: a text as it is, a missing or null member as "null", anything else as
// its JSON.
QString messageText(const QJsonValue &message)
{
    if (message.isString())
        return message.toString();
    if (message.isUndefined() || message.isNull())
        return QStringLiteral("null");
    // The value written as a one-element JSON array, without its brackets.
    return QString::fromUtf8(QJsonDocument(QJsonArray{message}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}
} // namespace

QString ApiReply::error() const
{
    return errorKind + u": " + errorText;
}

ApiReply ApiReply::judge(const HttpResponse &response, Acceptance acceptance)
{
    ApiReply judged;
    judged.statusCode = response.statusCode;
    judged.rawBody = response.body;
    if (response.failed()) {
        judged.outcome = Outcome::NoReply;
        judged.errorKind = response.errorKind();
        judged.errorText = response.errorText;
        return judged;
    }
    if (response.statusCode != acceptingStatus(acceptance)) {
        judged.outcome = Outcome::HttpError;
        return judged;
    }
    if (acceptance == Acceptance::StatusOnly) {
        judged.outcome = Outcome::Accepted;
        return judged;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(response.body.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        judged.outcome = Outcome::BadBody;
        judged.errorKind = QStringLiteral("FormatException");
        judged.errorText =
            parseError.error != QJsonParseError::NoError
                ? QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                : QStringLiteral("the reply is not a JSON object");
        return judged;
    }
    judged.reply = document.object();
    if (holds(judged.reply, acceptance)) {
        judged.outcome = Outcome::Accepted;
        return judged;
    }
    judged.outcome = Outcome::Refused;
    judged.message = messageText(judged.reply.value(QStringLiteral("message")));
    return judged;
}
