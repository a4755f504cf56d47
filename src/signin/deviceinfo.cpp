/*
 * Finds the computer name and public IP address for a sign-in row, behaving according to the
 * screen it was built for. getIPAddress works on a copy of the object. On the login screen it asks
 * the first echo URL once, printing each step, with a 3 s limit. On the calendar screen it does
 * the same quietly, with a 5 s limit. On the lock screen it tries every URL in turn and consults
 * the offline callback before and after. Failures return one of the fixed fallback texts rather
 * than an error.
 */
#include "signin/deviceinfo.h"

#include "core/deviceidentity.h"
#include "core/diagnostics.h"
#include "core/httpclient.h"
#include "core/ipaddress.h"

namespace {
constexpr std::chrono::milliseconds ipTimeLimit{3000};
constexpr std::chrono::milliseconds calendarIpTimeLimit{5000};

} // namespace

DeviceInfo::DeviceInfo(Screen screen, HttpClient &http, const DeviceIdentity &device, QStringList ipEchoUrls,
                       std::function<bool()> isOfflineMode)
    : m_screen(screen), m_http(&http), m_device(&device), m_ipEchoUrls(std::move(ipEchoUrls)),
      m_isOfflineMode(std::move(isOfflineMode))
{}

QString DeviceInfo::getDeviceInfo() const
{
    const QString name = m_device->computerName();
    if (!name.isEmpty())
        return name;
    const QString error = QStringLiteral("the system reports no computer name");
    // Only the login and lock screens print the error; the calendar screen falls back without a
    // line.
    if (m_screen == Screen::Login)
        Diagnostics::print(u"🔴 [DEVICE INFO] Error: " + error);
    else if (m_screen == Screen::Lock)
        Diagnostics::print(u"Error getting device info: " + error);
    return unknownDevice;
}

QCoro::Task<QString> DeviceInfo::getIPAddress() const
{
    // Copied so the fetch may outlive the screen that asked.
    const DeviceInfo self = *this;
    switch (self.m_screen) {
    case Screen::Login:
        co_return co_await self.firstServiceAddress(false);
    case Screen::Calendar:
        co_return co_await self.firstServiceAddress(true);
    case Screen::Lock:
        co_return co_await self.anyServiceAddress();
    }
    // Reached only when m_screen holds a value outside the three listed.
    co_return errorFetchingIp;
}

// Both helpers run on the copy made by getIPAddress(), which outlives them.
QCoro::Task<QString> DeviceInfo::firstServiceAddress(bool quiet) const
{
    const auto print = [quiet](const QString &line) {
        if (!quiet)
            Diagnostics::print(line);
    };
    print(QStringLiteral("🔵 [IP] Fetching IP address..."));
    // QStringList::value returns an empty string for an empty list, which gives an empty URL.
    const QUrl url(m_ipEchoUrls.value(0));
    const auto timeLimit = quiet ? calendarIpTimeLimit : ipTimeLimit;
    const HttpResponse response = co_await m_http->get(url, timeLimit);
    // A transport failure reports Error_Fetching_IP, while a wrong status, an empty body or a
    // non-address body reports IP_Fetch_Failed.
    if (response.failed()) {
        print(u"🔴 [IP] Error (silently ignored): " + response.errorKind());
        co_return errorFetchingIp;
    }
    if (response.statusCode != 200 || response.body.isEmpty()) {
        print(u"🔴 [IP] Failed — status: " + QString::number(response.statusCode));
        co_return ipFetchFailed;
    }
    // An echo service lies outside our control: any other text it sends is not an answer.
    if (!IpAddress::isPlainAddress(response.body)) {
        print(QStringLiteral("🔴 [IP] Failed — the reply is not an IP address"));
        co_return ipFetchFailed;
    }
    print(u"🔵 [IP] IP fetched: " + response.body);
    co_return response.body;
}

QCoro::Task<QString> DeviceInfo::anyServiceAddress() const
{
    if (isOffline())
        co_return offlineDevice;
    for (const QString &address : m_ipEchoUrls) {
        const QUrl url(address);
        const HttpResponse response = co_await m_http->get(url, ipTimeLimit);
        if (!response.failed() && response.statusCode == 200 && IpAddress::isPlainAddress(response.body))
            co_return response.body.trimmed();
    }
    // Asked again because offline mode may have switched on while the requests ran.
    co_return isOffline() ? offlineDevice : ipFetchFailed;
}
