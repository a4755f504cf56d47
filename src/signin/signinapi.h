#pragma once

#include "httpclient.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <chrono>

// The attendance server's sign-in endpoints under "{base}/api", each with its time limit.
// Replies are handed back whole: every caller judges them in its own way.
class SigninApi
{
public:
    static constexpr std::chrono::milliseconds loginProbeTimeLimit{5000};
    static constexpr std::chrono::milliseconds loginScreenTimeLimit{15000};
    static constexpr std::chrono::milliseconds lockScreenTimeLimit{10000};
    static constexpr std::chrono::milliseconds recordTimeLimit{10000};
    static constexpr std::chrono::milliseconds updateTimeLimit{5000};
    static constexpr std::chrono::milliseconds checkTimeLimit{3000};

    SigninApi(HttpClient &http, const QString &serverBaseUrl);

    QString apiRoot() const { return m_apiRoot; }
    QUrl endpoint(const QString &file) const;

    // A bare GET of login.php: is the server there at all?
    QCoro::Task<HttpResponse> probeLogin() const;
    QCoro::Task<HttpResponse> login(const QString &login, const QString &password,
                                    std::chrono::milliseconds timeLimit) const;
    QCoro::Task<HttpResponse> recordLogin(const QJsonObject &record) const;
    QCoro::Task<HttpResponse> updateLoginLog(qint64 id, const QString &description,
                                             std::chrono::milliseconds timeLimit = updateTimeLimit) const;
    QCoro::Task<HttpResponse> checkLoginStatus(qint64 id) const;

private:
    HttpClient *m_http;
    QString m_apiRoot;
};
