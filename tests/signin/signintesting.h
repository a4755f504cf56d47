#pragma once

#include "appconfig.h"
#include "appservices.h"
#include "connectivityservice.h"
#include "deviceidentity.h"
#include "devserver.h"
#include "diagnosticscapture.h"
#include "httpclient.h"
#include "settingsstore.h"
#include "signindurations.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

class FixedDeviceIdentity final : public DeviceIdentity
{
public:
    QString computerName() const override { return name; }
    QString name = QStringLiteral("TEST-PC");
};

// The reference server, a settings file in a temporary folder and the services the sign-in
// screens are handed, all on 127.0.0.1.
class SigninFixture
{
public:
    static inline const QString employeeId = QStringLiteral("1234");
    static inline const QString username = QStringLiteral("jdoe");
    static inline const QString password = QStringLiteral(" Pw-9f3K!zq ");

    bool start()
    {
        if (!server.start())
            return false;
        QJsonObject employee{{"employee_id", employeeId},    {"username", username}, {"password", password},
                             {"email", "jdoe@example.test"}, {"firstname", "Jane"},  {"lastname", "Doe"}};
        if (!server.seedEmployees({employee}))
            return false;
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.ini")));
        const QString ip = server.baseUrl() + u"/ip";
        QProcessEnvironment environment;
        environment.insert(AppConfig::environmentName(AppConfig::serverBaseUrlKey), server.baseUrl());
        environment.insert(AppConfig::environmentName(AppConfig::ipEchoUrl1Key), ip);
        environment.insert(AppConfig::environmentName(AppConfig::ipEchoUrl2Key), ip);
        environment.insert(AppConfig::environmentName(AppConfig::ipEchoUrl3Key), ip);
        config = AppConfig::load({}, environment);
        http.setTimeLimitCap(std::chrono::milliseconds(2000));
        services = std::make_unique<AppServices>(
            AppServices{*settings, config, http, connectivity, device, dir.path()});
        SigninDurations::current() = shortDurations();
        return true;
    }

    static SigninDurations shortDurations()
    {
        using std::chrono::milliseconds;
        return {.identityAnswer = milliseconds(150),
                .updateRetryStep = milliseconds(5),
                .updateOverallLimit = milliseconds(3000),
                .offlineRetryUnit = milliseconds(1),
                .offlineRetryCap = milliseconds(3600)};
    }

    // The JSON bodies the server received on one path, oldest first.
    QList<QJsonObject> bodies(const QString &path)
    {
        QList<QJsonObject> found;
        for (const QJsonValue &request : server.requests()) {
            if (request[u"path"].toString() == path && request[u"method"].toString() == u"POST")
                found.append(QJsonDocument::fromJson(request[u"body"].toString().toUtf8()).object());
        }
        return found;
    }
    qsizetype requestCount(const QString &path)
    {
        qsizetype count = 0;
        for (const QJsonValue &request : server.requests())
            count += request[u"path"].toString() == path;
        return count;
    }

    QTemporaryDir dir;
    DevServer server;
    std::unique_ptr<SettingsStore> settings;
    AppConfig config;
    HttpClient http;
    FakeConnectivityService connectivity{ConnectionKind::Ethernet};
    FixedDeviceIdentity device;
    std::unique_ptr<AppServices> services;
};

template <typename T> T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}
