/*
 * Checks how DeviceInfo gets the caller's IP address and the computer name on the Login, Lock and
 * Calendar screens, against the fixture server. Each row sets a fault on /ip to shape the reply,
 * then compares the returned text, the number of /ip requests and the lines printed during the
 * call.
 */
#include "signin/deviceinfo.h"
#include "signintesting.h"

#include <QTest>

using namespace Qt::StringLiterals;

class DeviceInfoTest : public QObject
{
    Q_OBJECT

private slots:
    // Starts the server and seeds the employee once; on failure the server's output is printed.
    void initTestCase() { QVERIFY2(m_env.start(), qPrintable(m_env.server.output())); }
    void init();

    void ipAddress_data();
    void ipAddress();
    void offlineLockScreenAsksNoService();
    void missingComputerName_data();
    void missingComputerName();

private:
    SigninFixture m_env;
};

// Runs before every row of every slot.
void DeviceInfoTest::init()
{
    m_env.server.reset();
    // A low request time cap makes the rows that hang finish in about 200 ms.
    m_env.test->timings.requestTimeLimitCap = std::chrono::milliseconds(200);
    // missingComputerName clears the name, so it is set again here for the rows that follow.
    m_env.test->device.name = u"TEST-PC"_s;
}

void DeviceInfoTest::ipAddress_data()
{
    using Screen = DeviceInfo::Screen;
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    const QJsonObject lineBreak{{"status", 200}, {"body", "203.0.113.7\n"}, {"content_type", "text/plain"}};
    const QJsonObject timeOut{{"hang", true}};
    const QJsonObject unavailable{{"status", 503}, {"body", "busy"}};
    const QJsonObject blanks{{"status", 200}, {"body", "  \n"}, {"content_type", "text/plain"}};
    // "count" 3 makes the fault apply to the next three requests, enough to fail all three
    // addresses the Lock screen tries.
    const QJsonObject allFail{{"status", 503}, {"body", "busy"}, {"count", 3}};

    QTest::newRow("login, line break kept") << Screen::Login << lineBreak << u"203.0.113.7\n"_s << 1;
    QTest::newRow("calendar, line break kept") << Screen::Calendar << lineBreak << u"203.0.113.7\n"_s << 1;
    // Only the Lock screen trims surrounding whitespace.
    QTest::newRow("lock, trimmed") << Screen::Lock << lineBreak << u"203.0.113.7"_s << 1;
    QTest::newRow("login, time-out") << Screen::Login << timeOut << u"Error_Fetching_IP"_s << 1;
    QTest::newRow("calendar, time-out") << Screen::Calendar << timeOut << u"Error_Fetching_IP"_s << 1;
    // Lock moves on to its next echo address after a failure, and that one answers with the
    // loopback address.
    QTest::newRow("lock, time-out then second") << Screen::Lock << timeOut << u"127.0.0.1"_s << 2;
    QTest::newRow("login, 503") << Screen::Login << unavailable << u"IP_Fetch_Failed"_s << 1;
    QTest::newRow("calendar, 503") << Screen::Calendar << unavailable << u"IP_Fetch_Failed"_s << 1;
    QTest::newRow("lock, 503 then second") << Screen::Lock << unavailable << u"127.0.0.1"_s << 2;
    QTest::newRow("lock, all three fail") << Screen::Lock << allFail << u"IP_Fetch_Failed"_s << 3;

    // Only an address counts: any other text, however it arrives, is no usable reply.
    const QJsonObject ipv6{{"status", 200}, {"body", "2001:db8::7"}, {"content_type", "text/plain"}};
    const QJsonObject html{
        {"status", 200}, {"body", "<html>captive portal</html>"}, {"content_type", "text/html"}};
    const QJsonObject forged{{"status", 200}, {"body", "203.0.113.7\n🟢 [LOGIN] Login successful!"}};
    const QJsonObject badQuad{{"status", 200}, {"body", "203.0.113.700"}};
    // Padding the reply to 2 MiB goes over the size cap, which is reported like a time-out, as
    // Error_Fetching_IP, and not as IP_Fetch_Failed.
    const QJsonObject oversized{{"status", 200}, {"body", "203.0.113.7"}, {"pad_to", 2 * 1024 * 1024}};
    QTest::newRow("login, IPv6") << Screen::Login << ipv6 << u"2001:db8::7"_s << 1;
    QTest::newRow("login, html") << Screen::Login << html << u"IP_Fetch_Failed"_s << 1;
    QTest::newRow("calendar, html") << Screen::Calendar << html << u"IP_Fetch_Failed"_s << 1;
    // A valid address followed by another line is rejected as a whole.
    QTest::newRow("login, address and more text") << Screen::Login << forged << u"IP_Fetch_Failed"_s << 1;
    QTest::newRow("login, octet over 255") << Screen::Login << badQuad << u"IP_Fetch_Failed"_s << 1;
    QTest::newRow("login, over the size cap") << Screen::Login << oversized << u"Error_Fetching_IP"_s << 1;
    QTest::newRow("lock, blanks only then second") << Screen::Lock << blanks << u"127.0.0.1"_s << 2;
    QTest::newRow("lock, html then second") << Screen::Lock << html << u"127.0.0.1"_s << 2;
}

void DeviceInfoTest::ipAddress()
{
    QFETCH(DeviceInfo::Screen, screen);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    m_env.server.setFault(u"/ip"_s, fault);
    // The last argument tells DeviceInfo whether the device is offline; here it always answers no.
    const DeviceInfo info(screen, m_env.test->http, m_env.test->device, m_env.test->config.ipEchoUrls(),
                          [] { return false; });
    DiagnosticsCapture printed;
    QCOMPARE(await(info.getIPAddress()), expected);
    QCOMPARE(m_env.requestCount(u"/ip"_s), requests);
    // Only the login screen talks about it, and names the kind of error but not its text.
    QCOMPARE(printed.lines().isEmpty(), screen != DeviceInfo::Screen::Login);
    // On Login, the last printed line names the kind of error: a hang gives TimeoutException, and
    // an oversized reply gives ClientException.
    if (screen == DeviceInfo::Screen::Login && expected == u"Error_Fetching_IP")
        QCOMPARE(printed.lines().last(), fault.contains("hang")
                                             ? u"🔴 [IP] Error (silently ignored): TimeoutException"_s
                                             : u"🔴 [IP] Error (silently ignored): ClientException"_s);
}

void DeviceInfoTest::offlineLockScreenAsksNoService()
{
    const DeviceInfo info(DeviceInfo::Screen::Lock, m_env.test->http, m_env.test->device,
                          m_env.test->config.ipEchoUrls(), [] { return true; });
    // When the device is offline, Lock answers Offline_Device without sending any request.
    QCOMPARE(await(info.getIPAddress()), u"Offline_Device"_s);
    QCOMPARE(m_env.requestCount(u"/ip"_s), 0);
}

void DeviceInfoTest::missingComputerName_data()
{
    QTest::addColumn<DeviceInfo::Screen>("screen");
    QTest::addColumn<QString>("printedPrefix");
    QTest::newRow("login") << DeviceInfo::Screen::Login << u"🔴 [DEVICE INFO] Error: "_s;
    QTest::newRow("lock") << DeviceInfo::Screen::Lock << u"Error getting device info: "_s;
    QTest::newRow("calendar") << DeviceInfo::Screen::Calendar << QString();
}

void DeviceInfoTest::missingComputerName()
{
    QFETCH(DeviceInfo::Screen, screen);
    QFETCH(QString, printedPrefix);
    m_env.test->device.name.clear();
    // With an empty name, getDeviceInfo returns Unknown_Device. Login and Lock each print one line
    // with their own prefix, while Calendar prints nothing.
    const DeviceInfo info(screen, m_env.test->http, m_env.test->device, m_env.test->config.ipEchoUrls());
    DiagnosticsCapture printed;
    QCOMPARE(info.getDeviceInfo(), u"Unknown_Device"_s);
    QCOMPARE(printed.lines().size(), printedPrefix.isEmpty() ? 0 : 1);
    if (!printedPrefix.isEmpty())
        QVERIFY(printed.lines().first().startsWith(printedPrefix));
}

QTEST_GUILESS_MAIN(DeviceInfoTest)
#include "tst_deviceinfo.moc"
