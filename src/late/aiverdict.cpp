/*
 * Turns an HTTP reply into an AiVerdict. A failed transfer gives a failed verdict carrying the
 * error kind and text, and a status other than 200 gives a default verdict. Otherwise, the trimmed
 * text of the first "content" entry is searched for a JSON object, whose "valid" and "reason"
 * fields decide acceptance or rejection. Shapes that cannot be read give a failed verdict or a
 * default one.
 */
#include "late/aiverdict.h"

#include "core/httpclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// Shown when a rejection comes with no reason, or with one that is blank.
const QString fallbackRejection = QStringLiteral("Please write a proper, meaningful reason for being late.");

// The text the verdict is in, or why it could not be reached.
std::optional<QString> verdictText(const HttpResponse &response, QString *failure)
{
    const std::optional<QJsonObject> reply = response.jsonObject();
    if (!reply) {
        *failure = QStringLiteral("FormatException: the reply is not a JSON object");
        return std::nullopt;
    }
    const QJsonValue content = reply->value(QStringLiteral("content"));
    if (!content.isArray() || content.toArray().isEmpty()) {
        *failure = QStringLiteral("the reply has no \"content\" list");
        return std::nullopt;
    }
    // Only the first entry is read. One that is not an object reads as empty, so it has no "text".
    const QJsonValue text = content.toArray().first().toObject().value(QStringLiteral("text"));
    if (!text.isString()) {
        *failure = QStringLiteral("the reply's first content has no \"text\"");
        return std::nullopt;
    }
    return text.toString().trimmed();
}
} // namespace

AiVerdict AiVerdict::fromReply(const HttpResponse &response)
{
    if (response.failed())
        return failed(response.errorKind() + u": " + response.errorText);
    // The body is not read for any status other than 200.
    if (response.statusCode != 200)
        return {};
    QString failure;
    const std::optional<QString> text = verdictText(response, &failure);
    if (!text)
        return failed(failure);
    return fromText(*text);
}

AiVerdict AiVerdict::fromText(const QString &text)
{
    // Greedy and across lines: prose or line breaks around the object do not hide it.
    static const QRegularExpression object(QStringLiteral("\\{.*\\}"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // The match runs from the first "{" to the last "}": in 'Sure: {"valid": true} ok' it captures
    // the object alone. Text holding two separate objects yields a span that does not parse, and
    // so a default verdict.
    const QRegularExpressionMatch match = object.match(text);
    if (!match.hasMatch())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(match.captured().toUtf8());
    if (!document.isObject())
        return {};
    const QJsonObject verdict = document.object();
    const QJsonValue valid = verdict.value(QStringLiteral("valid"));
    // An accepted verdict ignores any reason.
    if (valid.isBool() && valid.toBool())
        return {Outcome::Accepted, {}, {}};
    // A missing or non-boolean "valid" counts as no verdict.
    if (!valid.isBool())
        return {};
    const QJsonValue reason = verdict.value(QStringLiteral("reason"));
    if (reason.isUndefined() || reason.isNull())
        return {Outcome::Rejected, fallbackRejection, {}};
    // A reason that is present but not a string, such as a number, also counts as no verdict.
    if (!reason.isString())
        return {};
    // An empty reason would leave an empty red line: the fallback says what is wrong instead.
    const QString message = reason.toString();
    // A reason of only whitespace falls back; any other reason is kept untrimmed.
    return {Outcome::Rejected, message.trimmed().isEmpty() ? fallbackRejection : message, {}};
}
