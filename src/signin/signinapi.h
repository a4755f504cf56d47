#pragma once

#include "core/apiresult.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>

class HttpClient;
class OrderedJsonObject;
enum class IdentityAnswer;

// The attendance server's sign-in endpoints under "{base}/api", each with its time limit and
// judged once into an ApiResult. A plain value: copies share the HTTP client, so a copy can
// finish a request after the screen that started it has gone.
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

    // A bare GET of login.php: is the server there at all? Accepted on status 200.
    QCoro::Task<ApiResult<>> probeLogin() const;
    // The credentials check; an acceptance carries the reply's "user" (read by the caller).
    QCoro::Task<ApiResult<>> login(QString login, QString password,
                                   std::chrono::milliseconds timeLimit) const;
    // Appends a row to the sign-in log; the value is the reply's "insert_id" when accepted and
    // a whole number.
    QCoro::Task<ApiResult<qint64>> recordLogin(OrderedJsonObject record) const;
    QCoro::Task<ApiResult<>> updateLoginLog(qint64 id, IdentityAnswer answer,
                                            std::chrono::milliseconds timeLimit = updateTimeLimit) const;
    // The value is the row's "description" whenever a JSON object came with status 200.
    QCoro::Task<ApiResult<QString>> checkLoginStatus(qint64 id) const;

private:
    HttpClient *m_http;
    QString m_apiRoot;
};
