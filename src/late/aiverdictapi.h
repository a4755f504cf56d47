#pragma once

#include "late/aiverdict.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>

class HttpClient;

// The AI text service that judges a late-arrival reason: one Messages API request per reason.
// The key goes into the "x-api-key" header of that request and nowhere else.
class AiVerdictApi
{
public:
    static constexpr std::chrono::milliseconds timeLimit{10000};

    AiVerdictApi(HttpClient &http, QString serviceUrl, QString serviceKey);

    // POST {service}/v1/messages; never throws.
    QCoro::Task<AiVerdict> judge(QString reason) const;

    // The request body: model, max_tokens and one user message holding the prompt and the reason.
    static QByteArray requestBody(const QString &reason);

private:
    HttpClient &m_http;
    QString m_serviceUrl;
    QString m_serviceKey;
};
