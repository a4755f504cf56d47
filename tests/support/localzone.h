#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Local time in another zone for as long as it lives; the zone before comes back after. A test
// that needs a daylight-saving change makes its own, whatever zone the suite runs in.
class LocalZone
{
public:
    explicit LocalZone(const QByteArray &zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_previous;
};
