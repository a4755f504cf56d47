#include "attendance/syncstatusstate.h"
#include "awaittask.h"
#include "core/proxysignin.h"
#include "devserver.h"
#include "diagnosticscapture.h"
#include "gui/proxy/proxysignindialog.h"
#include "screenshots.h"
#include "testproxy.h"
#include "testservices.h"
#include "testtheme.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
const QString employee = u"E001"_s;
const QString proxyUser = u"ann.office"_s;
const QString proxyPassword = u"Pr0xy-s3cret"_s;
// A name only the test proxy knows: Qt sends nothing for 127.0.0.1 through a proxy.
const QString serverHost = u"attendance.test"_s;
} // namespace

// The system's proxy (http_proxy here) carries every request; one that asks for a sign-in gets
// it from the employee once, in a dialog on the window.
class TestProxySignIn : public QObject
{
    Q_OBJECT

private:
    QString serverUrl() const
    {
        return u"http://"_s + serverHost + u':' + m_server.baseUrl().section(u':', -1);
    }
    int markRequests()
    {
        int count = 0;
        for (const QJsonValue &value : m_server.requests())
            count += value.toObject().value("path").toString() == u"/api/mark_attendance.php";
        return count;
    }
    ProxySignInDialog *openDialog() const { return m_window->findChild<ProxySignInDialog *>(); }
    // Waits for the dialog and answers it (or cancels).
    void answerDialog(bool signIn)
    {
        QTRY_VERIFY(openDialog() && openDialog()->isVisible());
        ProxySignInDialog *dialog = openDialog();
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        if (!signIn) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"proxyCancelButton"_s), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"proxyUserField"_s), proxyUser);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"proxyPasswordField"_s), proxyPassword);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"proxySignInButton"_s), Qt::LeftButton);
    }

    DevServer m_server;
    TestProxy m_proxy;
    std::unique_ptr<TestServices> m_env;
    std::unique_ptr<QWidget> m_window;

private slots:
    void initTestCase()
    {
        applyTestTheme();
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        QVERIFY(m_server.seedEmployees(
            {QJsonObject{{"employee_id", employee}, {"username", "e001"}, {"password", "pw"}}}));
        QVERIFY(m_proxy.listen());
        m_proxy.resolve(serverHost);
        // The system's settings, as the desktop session would give them.
        qputenv("http_proxy", m_proxy.url().toUtf8());
        qputenv("https_proxy", m_proxy.url().toUtf8());
        qunsetenv("no_proxy");
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }

    void init()
    {
        m_server.reset();
        m_proxy.clearSeen();
        m_env = std::make_unique<TestServices>(serverUrl());
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 640);
        ProxySignInDialog::showOnRequest(m_env->http.proxySignIn(), m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_env->attendance.isIdle(), 15000);
        m_window.reset();
        m_env.reset();
    }

    // Declared first: the proxy asks for no sign-in until the next test.
    void requestsGoThroughTheSystemProxy()
    {
        const AttendanceResult tap = await(m_env->attendance.recordAttendance(employee, u"time_in"_s));
        QCOMPARE(tap.status, ResultStatus::Success);
        QCOMPARE(markRequests(), 1);
        const QString target = serverHost + u':' + m_server.baseUrl().section(u':', -1);
        QVERIFY(!m_proxy.seen().isEmpty());
        for (const TestProxy::Seen &seen : m_proxy.seen())
            QCOMPARE(seen.target, target);
        QVERIFY(!openDialog());
    }

    void signInIsAskedOnceAndNeverLogged()
    {
        m_proxy.requireSignIn(proxyUser, proxyPassword);
        DiagnosticsCapture log;
        QSignalSpy asked(&m_env->http.proxySignIn(), &ProxySignIn::signInRequested);

        auto first = m_env->attendance.recordAttendance(employee, u"time_in"_s);
        QTRY_VERIFY(openDialog() && openDialog()->isVisible());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(0).toString(), u"127.0.0.1"_s);
        QCOMPARE(asked.first().at(1).value<quint16>(), m_proxy.port());
        QCOMPARE(openDialog()->findChild<QLabel *>(u"proxySignInTitle"_s)->text(),
                 u"The proxy 127.0.0.1:%1 needs your network sign-in"_s.arg(m_proxy.port()));
        QVERIFY(saveScreenshot(*m_window, u"proxy-signin.png"_s));
        answerDialog(true);
        QCOMPARE(await(std::move(first)).status, ResultStatus::Success);

        // The answer holds for the rest of the run: no second question.
        QCOMPARE(await(m_env->attendance.recordAttendance(employee, u"time_out"_s)).status,
                 ResultStatus::Success);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(markRequests(), 2);
        QVERIFY(m_proxy.challenges() >= 1);
        QVERIFY(std::any_of(m_proxy.seen().cbegin(), m_proxy.seen().cend(),
                            [](const TestProxy::Seen &seen) { return seen.signedIn; }));
        for (const QString &line : log.lines()) {
            QVERIFY2(!line.contains(proxyPassword), qPrintable(line));
            QVERIFY2(!line.contains(proxyUser), qPrintable(line));
        }
    }

    void cancelKeepsTheTapAndOnlyTheEmployeeAsksAgain()
    {
        QSignalSpy asked(&m_env->http.proxySignIn(), &ProxySignIn::signInRequested);
        auto tap = m_env->attendance.recordAttendance(employee, u"time_in"_s);
        answerDialog(false);
        const AttendanceResult result = await(std::move(tap));
        QCOMPARE(result.status, ResultStatus::PartialSuccess);
        QVERIFY(result.record && !result.record->isSynced);
        QCOMPARE(m_env->attendance.lastFailure()->text(), u"The proxy needs a sign-in"_s);
        QCOMPARE(markRequests(), 0);

        // An automatic sync never opens the question.
        (void)await(m_env->attendance.syncPendingRecords());
        QCOMPARE(asked.size(), 1);
        QVERIFY(!openDialog());

        // SYNC NOW is the employee's: asked again, and the kept tap goes.
        SyncStatusState banner(m_env->attendance, m_env->database, m_env->background, 1h);
        banner.start();
        QTRY_COMPARE(banner.pendingCount(), 1);
        QCOMPARE(banner.diagnosticLine(), u"The proxy needs a sign-in"_s);
        auto syncNow = banner.syncNow();
        answerDialog(true);
        await(std::move(syncNow));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(markRequests(), 1);
        QTRY_COMPARE(banner.pendingCount(), 0);
    }
};

QTEST_MAIN(TestProxySignIn)
#include "tst_proxysignin.moc"
