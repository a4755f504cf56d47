#pragma once

#include "devserver.h"
#include "signin/signinkeys.h"
#include "testservices.h"

#include <QJsonArray>
#include <memory>

// The reference server with one employee, and the services a leave request is handed, with that
// employee signed in.
class LeaveFixture
{
public:
    static inline const QString employeeId = QStringLiteral("2001");
    static inline const QString insertPath = QStringLiteral("/api/insert_Al.php");

    bool start()
    {
        return server.start() && server.seedEmployees({QJsonObject{{"employee_id", employeeId},
                                                                   {"username", "carol"},
                                                                   {"password", "carol123"},
                                                                   {"firstname", "Carol"},
                                                                   {"lastname", "Chen"}}});
    }

    // Fresh services and log for each test, the employee signed in.
    void reset()
    {
        server.reset();
        services = std::make_unique<TestServices>(server.baseUrl());
        SettingsStore &settings = *services->settings;
        settings.writeString(SettingsKeys::employeeId, employeeId);
        settings.writeString(SettingsKeys::firstName, QStringLiteral("Carol"));
        settings.writeString(SettingsKeys::lastName, QStringLiteral("Chen"));
    }

    // The leave requests that reached the server, as {"body", "headers"}.
    QJsonArray leaveRequests()
    {
        QJsonArray found;
        for (const QJsonValue &request : server.requests())
            if (request[u"path"].toString() == insertPath)
                found.append(request);
        return found;
    }

    DevServer server;
    std::unique_ptr<TestServices> services;
};
