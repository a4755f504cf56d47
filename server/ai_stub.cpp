/*
 * Answers POST /v1/messages in the shape of a chat-style messages reply, so a client can have a
 * written reason judged without a real model. The route checks the x-api-key header against the
 * configured key and pulls the text of the last message. It then cuts out the reason after a fixed
 * marker and judges it by a list of vague phrases and a word count. The verdict is itself JSON
 * text, placed in the reply's single text block.
 */
#include "router.h"
#include "routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// The fewest words of two or more letters that verdict accepts.
constexpr int fewestWords = 5;
const QStringList vaguePhrases = {"i was busy", "had work",  "was sleeping", "got late",
                                  "i was late", "overslept", "no reason"};

HttpReply apiError(int status, const QString &type, const QString &message)
{
    return jsonReply({{"type", "error"}, {"error", QJsonObject{{"type", type}, {"message", message}}}},
                     status);
}

// The text of the last user message: a plain string or a list of text blocks.
QString userText(const QJsonObject &body)
{
    // With no messages the reason is empty, and verdict then rejects it as too short.
    const QJsonArray messages = body.value("messages").toArray();
    if (messages.isEmpty())
        return {};
    const QJsonValue content = messages.last().toObject().value("content");
    if (content.isString())
        return content.toString();
    QString text;
    // Blocks are joined with no separator, and a block without text adds nothing.
    for (const QJsonValue &block : content.toArray())
        text += block.toObject().value("text").toString();
    return text;
}

// The client appends the reason after this marker and closes it with a double quote.
QString reasonIn(const QString &prompt)
{
    static const QString marker = QStringLiteral("Reason to validate: \"");
    const qsizetype at = prompt.lastIndexOf(marker);
    // Without the marker the whole prompt is judged. The closing quote is dropped only after a
    // marker: …Reason to validate: "Bus was late" gives Bus was late.
    QString reason = at < 0 ? prompt : prompt.mid(at + marker.size());
    if (at >= 0 && reason.endsWith(QLatin1Char('"')))
        reason.chop(1);
    return reason.trimmed();
}

QString verdict(const QString &reason)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
    const QString lower = reason.toLower();
    for (const QString &phrase : vaguePhrases) {
        if (lower.contains(phrase))
            return QStringLiteral(
                R"({"valid": false, "reason": "The reason is vague; name the specific cause."})");
    }
    int wordCount = 0; // QString::count(regex) would count overlapping matches
    for (auto it = words.globalMatch(reason); it.hasNext(); it.next())
        ++wordCount;
    if (wordCount < fewestWords)
        return QStringLiteral(
            R"({"valid": false, "reason": "Please describe what happened in a full sentence."})");
    return QStringLiteral(R"({"valid": true})");
}

} // namespace

void addAiRoute(Router &router, const QString &apiKey)
{
    // served is the lambda's own counter. It rises with each answered request and gives the ids
    // msg_devserver_1, msg_devserver_2 and so on. With an empty key, every request is refused.
    router.add("POST", QStringLiteral("/v1/messages"),
               [apiKey, served = 0](const HttpRequest &request) mutable {
                   if (apiKey.isEmpty() || request.header("x-api-key") != apiKey.toUtf8())
                       return apiError(401, QStringLiteral("authentication_error"),
                                       QStringLiteral("invalid x-api-key"));
                   const auto body = jsonObjectBody(request);
                   if (!body || !body->value("messages").isArray())
                       return apiError(400, QStringLiteral("invalid_request_error"),
                                       QStringLiteral("messages: field required"));
                   const QString prompt = userText(*body);
                   const QString text = verdict(reasonIn(prompt));
                   ++served;
                   // The token counts are rough estimates of a quarter of the character count.
                   return jsonReply({{"id", QStringLiteral("msg_devserver_%1").arg(served)},
                                     {"type", "message"},
                                     {"role", "assistant"},
                                     {"model", body->value("model").toString()},
                                     {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}},
                                     {"stop_reason", "end_turn"},
                                     {"stop_sequence", QJsonValue()},
                                     {"usage", QJsonObject{{"input_tokens", prompt.size() / 4},
                                                           {"output_tokens", text.size() / 4}}}});
               });
}
