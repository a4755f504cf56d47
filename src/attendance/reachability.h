#pragma once

#include "attendance/attendanceapi.h"
#include "core/exchangefailure.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class ConnectivityService;

// Whether the attendance server can be reached: first the connection kind (none means no,
// without asking anyone), then a ping of the server. The one home of that rule.
class Reachability
{
public:
    struct Check
    {
        bool reachable = false;
        QString pingError;                      // set when the ping got no reply
        std::optional<ExchangeFailure> failure; // why not, when not reachable
    };

    // notConfigured: what to say when the server's address is empty (which setting, which file).
    Reachability(ConnectivityService &connectivity, const AttendanceApi &api,
                 const QString &notConfigured = {});

    ConnectivityService &connectivity() const { return m_connectivity; }
    // The computer has some connection (kind other than none); asks nobody.
    bool hasConnection() const;
    QCoro::Task<Check> check() const;

private:
    ConnectivityService &m_connectivity;
    const AttendanceApi &m_api;
    std::optional<ExchangeFailure> m_notConfigured;
};
