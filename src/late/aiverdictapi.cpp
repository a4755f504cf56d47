/*
 * Builds and sends one JSON request per late-arrival reason to the AI text service and turns the
 * reply into an AiVerdict. requestBody puts together the model, the token limit and a single user
 * message made of the fixed prompt, the reason and a closing quote. judge posts that body to the
 * service's /v1/messages path, with the key in a header and the class's time limit, then hands the
 * response to AiVerdict::fromReply. The client, URL and key are fixed at construction, so judge
 * reads only those and the reason.
 */
#include "late/aiverdictapi.h"

#include "core/httpclient.h"
#include "core/orderedjsonobject.h"

namespace {
const QString model = QStringLiteral("claude-haiku-4-5-20251001");
// Sent as max_tokens: the reply the prompt asks for is one short JSON object.
constexpr int maxTokens = 100;

// Ends with an opening double quote: the reason follows it, then a closing one.
const QString prompt =
    QStringLiteral("You are strictly validating an employee late arrival reason.\n"
                   "Respond ONLY with JSON: {\"valid\": true} or {\"valid\": false, \"reason\": \"short "
                   "explanation why\"}\n"
                   "\n"
                   "REJECT if the reason:\n"
                   "- Is vague or dismissive (e.g. \"i was busy\", \"had work\", \"was sleeping\", \"got "
                   "late\", \"i was late\")\n"
                   "- Does not explain a specific cause\n"
                   "- Is fewer than 5 meaningful words\n"
                   "- Contains gibberish or random characters\n"
                   "- Is completely off-topic\n"
                   "\n"
                   "ACCEPT only if it describes a specific, believable situation \n"
                   "(e.g. \"Car broke down on the highway\", \"Doctor appointment ran late\", \n"
                   "\"Heavy traffic due to road accident\", \"Power outage at home\")\n"
                   "\n"
                   "Reason to validate: \"");
} // namespace

AiVerdictApi::AiVerdictApi(HttpClient &http, QString serviceUrl, QString serviceKey)
    : m_http(http), m_serviceUrl(std::move(serviceUrl)), m_serviceKey(std::move(serviceKey))
{}

QByteArray AiVerdictApi::requestBody(const QString &reason)
{
    OrderedJsonObject message;
    message.insert(QStringLiteral("role"), QStringLiteral("user"));
    // The prompt ends on an opening quote, so adding the reason and u'"' leaves the reason quoted:
    // "got late" ends the content as `validate: "got late"`.
    message.insert(QStringLiteral("content"), QString(prompt + reason + u'"'));
    OrderedJsonObject body;
    body.insert(QStringLiteral("model"), model);
    body.insert(QStringLiteral("max_tokens"), maxTokens);
    // The conversation holds just this one user message, so each reason is judged on its own.
    body.insert(QStringLiteral("messages"), QList<OrderedJsonObject>{message});
    return body.toJson();
}

QCoro::Task<AiVerdict> AiVerdictApi::judge(QString reason) const
{
    // Built before the co_await: GCC 12 miscompiles temporaries inside a co_await operand.
    HttpRequest request{.method = "POST",
                        .url = HttpClient::buildUrl(m_serviceUrl, QStringLiteral("/v1/messages")),
                        .headers = {{"Content-Type", "application/json"},
                                    {"anthropic-version", "2023-06-01"},
                                    {"x-api-key", m_serviceKey.toUtf8()}},
                        .body = requestBody(reason),
                        .timeLimit = timeLimit};
    const HttpResponse response = co_await m_http.send(std::move(request));
    // Every response, whatever its status, is classified by fromReply.
    co_return AiVerdict::fromReply(response);
}
