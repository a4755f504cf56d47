#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>

class DeviceIdentity;
class HttpClient;

// The computer name and public IP address that go into every sign-in log row. Each screen
// asks in its own way (services tried, time limits, printed lines, fallback texts).
class DeviceInfo
{
public:
    enum class Screen { Login, Lock, Calendar };

    static inline const QString unknownDevice = QStringLiteral("Unknown_Device");
    static inline const QString ipFetchFailed = QStringLiteral("IP_Fetch_Failed");
    static inline const QString errorFetchingIp = QStringLiteral("Error_Fetching_IP");
    static inline const QString offlineDevice = QStringLiteral("Offline_Device");

    // isOfflineMode is asked by the lock screen only; the others never report offline.
    DeviceInfo(Screen screen, HttpClient &http, const DeviceIdentity &device, QStringList ipEchoUrls,
               std::function<bool()> isOfflineMode = {});

    QString getDeviceInfo() const;
    // Never fails: an address or one of the fallback texts.
    QCoro::Task<QString> getIPAddress() const;

private:
    QCoro::Task<QString> firstServiceAddress(bool quiet) const;
    QCoro::Task<QString> anyServiceAddress() const;
    bool isOffline() const { return m_isOfflineMode && m_isOfflineMode(); }

    Screen m_screen;
    HttpClient *m_http;
    const DeviceIdentity *m_device;
    QStringList m_ipEchoUrls;
    std::function<bool()> m_isOfflineMode;
};
