#pragma once

#include "awaittask.h"
#include "devserver.h"
#include "diagnosticscapture.h"
#include "manualclock.h"
#include "testservices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

// The reference server with one seeded employee, and the services the sign-in screens are
// handed, all on 127.0.0.1.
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
        // An AI key that no printed line, log or request of the sign-in may carry.
        QProcessEnvironment extra;
        extra.insert(AppConfig::environmentName(AppConfig::aiServiceKeyKey), QStringLiteral("sk-test-7Qx2"));
        test = std::make_unique<TestServices>(server.baseUrl(), extra);
        return true;
    }

    // The JSON bodies the server received on one path, oldest first.
    QList<QJsonObject> bodies(const QString &path)
    {
        QList<QJsonObject> found;
        for (const QString &body : rawBodies(path))
            found.append(QJsonDocument::fromJson(body.toUtf8()).object());
        return found;
    }
    // The same bodies as the exact text that went over the wire.
    QStringList rawBodies(const QString &path)
    {
        QStringList found;
        for (const QJsonValue &request : server.requests()) {
            if (request[u"path"].toString() == path && request[u"method"].toString() == u"POST")
                found.append(request[u"body"].toString());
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

    DevServer server;
    std::unique_ptr<TestServices> test;
};
