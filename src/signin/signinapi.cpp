/*
 * Builds each sign-in request against "{base}/api/{file}", awaits the HTTP client with that
 * endpoint's time limit and judges the response once through ApiReply::judge. recordLogin and
 * checkLoginStatus then copy one member of the judged reply into the result's value. The other
 * calls carry only the judged reply.
 */
#include "signin/signinapi.h"

#include "core/httpclient.h"
#include "core/orderedjsonobject.h"
#include "signin/identityanswer.h"

namespace {
// "insert_id" must be a whole JSON number.
std::optional<qint64> insertId(const QJsonObject &reply)
{
    const QJsonValue value = reply.value(QStringLiteral("insert_id"));
    if (!value.isDouble())
        return std::nullopt;
    // JSON numbers are doubles, so the round trip through qint64 rejects fractions: 42.0 gives 42,
    // 42.5 gives nothing, and a string "42" fails the isDouble test.
    const double number = value.toDouble();
    if (number != static_cast<double>(static_cast<qint64>(number)))
        return std::nullopt;
    return static_cast<qint64>(number);
}
} // namespace

SigninApi::SigninApi(HttpClient &http, const QString &serverBaseUrl)
    : m_http(&http), m_apiRoot(serverBaseUrl + QStringLiteral("/api"))
{}

QUrl SigninApi::endpoint(const QString &file) const
{
    return HttpClient::buildUrl(m_apiRoot, u'/' + file);
}

QCoro::Task<ApiResult<>> SigninApi::probeLogin() const
{
    const QUrl url = endpoint(QStringLiteral("login.php"));
    const HttpResponse response = co_await m_http->get(url, loginProbeTimeLimit);
    // StatusOnly judges by the status code alone, so the probe does not depend on what login.php
    // returns.
    co_return ApiResult<>{ApiReply::judge(response, Acceptance::StatusOnly), {}};
}

QCoro::Task<ApiResult<>> SigninApi::login(QString login, QString password,
                                          std::chrono::milliseconds timeLimit) const
{
    const QUrl url = endpoint(QStringLiteral("login.php"));
    OrderedJsonObject body;
    body.insert(QStringLiteral("login"), login).insert(QStringLiteral("password"), password);
    const HttpResponse response = co_await m_http->postJson(url, body, timeLimit);
    co_return ApiResult<>{ApiReply::judge(response), {}};
}

QCoro::Task<ApiResult<qint64>> SigninApi::recordLogin(OrderedJsonObject record) const
{
    const QUrl url = endpoint(QStringLiteral("record_login.php"));
    const HttpResponse response = co_await m_http->postJson(url, record, recordTimeLimit);
    ApiResult<qint64> result{ApiReply::judge(response), {}};
    // The insert id is read only on acceptance; otherwise the value stays empty.
    if (result.accepted())
        result.value = insertId(result.reply);
    co_return result;
}

QCoro::Task<ApiResult<>> SigninApi::updateLoginLog(qint64 id, IdentityAnswer answer,
                                                   std::chrono::milliseconds timeLimit) const
{
    const QUrl url = endpoint(QStringLiteral("update_login_log.php"));
    OrderedJsonObject body;
    // The answer goes out as the text identityAnswerText gives for it.
    body.insert(QStringLiteral("id"), id).insert(QStringLiteral("description"), identityAnswerText(answer));
    const HttpResponse response = co_await m_http->postJson(url, body, timeLimit);
    co_return ApiResult<>{ApiReply::judge(response), {}};
}

QCoro::Task<ApiResult<QString>> SigninApi::checkLoginStatus(qint64 id) const
{
    const QUrl url = endpoint(QStringLiteral("check_login_status.php"));
    OrderedJsonObject body;
    body.insert(QStringLiteral("id"), id);
    const HttpResponse response = co_await m_http->postJson(url, body, checkTimeLimit);
    ApiResult<QString> result{ApiReply::judge(response), {}};
    // Read for both Accepted and Refused. A missing description becomes an empty text, and any
    // other outcome leaves the value empty.
    if (result.outcome == ApiReply::Outcome::Accepted || result.outcome == ApiReply::Outcome::Refused)
        result.value = result.reply.value(QStringLiteral("description")).toString();
    co_return result;
}
