#include "attendance/networkstatusstate.h"
#include "attendance/syncstatusstate.h"
#include "awaittask.h"
#include "devserver.h"
#include "testservices.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The sync banner and the network pill over the real manager and the reference server.
class TestIndicators : public QObject
{
    Q_OBJECT

private:
    DevServer m_server;
    std::unique_ptr<TestServices> m_env;

    void storeWaiting(int count)
    {
        for (int i = 0; i < count; ++i)
            QVERIFY(await(m_env->database.insertRecord({std::nullopt, u"E1"_s, u"time_in"_s,
                                                        QDateTime(QDate(2025, 3, 4), QTime(9, i)), false}))
                        .ok());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        QVERIFY(m_server.seedEmployees(
            {QJsonObject{{"employee_id", "E1"}, {"username", "e1"}, {"password", "p"}}}));
    }
    void init()
    {
        m_server.reset();
        m_env = std::make_unique<TestServices>(m_server.baseUrl());
    }
    void cleanup()
    {
        QTRY_VERIFY(m_env->background.count() == 0);
        m_env.reset();
    }

    void bannerText()
    {
        QCOMPARE(SyncStatusState::bannerText(1), u"1 attendance record pending sync"_s);
        QCOMPARE(SyncStatusState::bannerText(3), u"3 attendance records pending sync"_s);
    }

    void syncNow_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("offline") << false
                                 << u"No network connection. Records will sync automatically when online."_s
                                 << 2;
        QTest::newRow("two accepted") << true << u"Synced 2/2 records with original timestamps"_s << 0;
    }
    void syncNow()
    {
        QFETCH(bool, online);
        QFETCH(QString, message);
        QFETCH(int, countAfter);
        storeWaiting(2);
        if (!online)
            m_env->connectivity.setKind(ConnectionKind::None);
        SyncStatusState banner(m_env->attendance, m_env->database, m_env->background, 15s);
        banner.start();
        QTRY_COMPARE(banner.pendingCount(), 2);
        QSignalSpy finished(&banner, &SyncStatusState::syncFinished);
        banner.startSync();
        QCOMPARE(banner.isSyncing(), online); // offline, the run ends before it waits for anything
        QTRY_VERIFY(!banner.isSyncing());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].value<AttendanceResult>().message, message);
        QCOMPARE(banner.pendingCount(), countAfter);
    }

    void recountsOnItsTimer()
    {
        SyncStatusState banner(m_env->attendance, m_env->database, m_env->background, 10ms);
        banner.start();
        QTRY_COMPARE(m_env->background.count(), 0);
        storeWaiting(1);
        QTRY_COMPARE(banner.pendingCount(), 1);
    }

    void pill_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<ConnectionKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("offline") << false << ConnectionKind::Wifi << u"Offline"_s << 0xFFF44336u;
        QTest::newRow("wifi") << true << ConnectionKind::Wifi << u"WiFi"_s << 0xFF4CAF50u;
        QTest::newRow("ethernet") << true << ConnectionKind::Ethernet << u"Ethernet"_s << 0xFF4CAF50u;
        QTest::newRow("mobile") << true << ConnectionKind::Mobile << u"Mobile"_s << 0xFF4CAF50u;
        QTest::newRow("vpn") << true << ConnectionKind::Vpn << u"Online"_s << 0xFF4CAF50u;
    }
    void pill()
    {
        QFETCH(bool, online);
        QFETCH(ConnectionKind, kind);
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        const NetworkStatusState::Display display = NetworkStatusState::displayFor(online, kind);
        QCOMPARE(display.text, text);
        QCOMPARE(display.argb, argb);
    }

    void pillFollowsTheServer()
    {
        m_env->connectivity.setKind(ConnectionKind::Ethernet);
        NetworkStatusState pill(m_env->attendance, m_env->connectivity, m_env->background);
        pill.start();
        QTRY_COMPARE(pill.display().text, u"Ethernet"_s);
        // Joining a network whose server does not answer: still offline after the check.
        m_server.setFault(u"/api/ping.php"_s, {{"status", 503}, {"body", ""}, {"count", -1}});
        m_env->connectivity.setKind(ConnectionKind::Wifi);
        QTRY_VERIFY(!pill.isChecking());
        QTRY_COMPARE(pill.display().text, u"Offline"_s);
    }

    void aLatePingDoesNotBringTheConnectionBack()
    {
        m_server.setFault(u"/api/ping.php"_s, {{"delay_ms", 200}});
        auto check = m_env->attendance.isConnected();
        m_env->connectivity.setKind(ConnectionKind::None);
        QVERIFY(!QCoro::waitFor(check));
        QVERIFY(!m_env->attendance.isOnline());
    }
};

QTEST_GUILESS_MAIN(TestIndicators)
#include "tst_indicators.moc"
