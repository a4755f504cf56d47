#include "signinapi.h"

SigninApi::SigninApi(HttpClient &http, const QString &serverBaseUrl)
    : m_http(&http), m_apiRoot(serverBaseUrl + QStringLiteral("/api"))
{}

QUrl SigninApi::endpoint(const QString &file) const
{
    return HttpClient::buildUrl(m_apiRoot, u'/' + file);
}

QCoro::Task<HttpResponse> SigninApi::probeLogin() const
{
    return m_http->get(endpoint(QStringLiteral("login.php")), loginProbeTimeLimit);
}

QCoro::Task<HttpResponse> SigninApi::login(const QString &login, const QString &password,
                                           std::chrono::milliseconds timeLimit) const
{
    return m_http->postJson(endpoint(QStringLiteral("login.php")), {{"login", login}, {"password", password}},
                            timeLimit);
}

QCoro::Task<HttpResponse> SigninApi::recordLogin(const QJsonObject &record) const
{
    return m_http->postJson(endpoint(QStringLiteral("record_login.php")), record, recordTimeLimit);
}

QCoro::Task<HttpResponse> SigninApi::updateLoginLog(qint64 id, const QString &description,
                                                    std::chrono::milliseconds timeLimit) const
{
    return m_http->postJson(endpoint(QStringLiteral("update_login_log.php")),
                            {{"id", id}, {"description", description}}, timeLimit);
}

QCoro::Task<HttpResponse> SigninApi::checkLoginStatus(qint64 id) const
{
    return m_http->postJson(endpoint(QStringLiteral("check_login_status.php")), {{"id", id}}, checkTimeLimit);
}
