#include "core/proxysignin.h"
#include "core/rotatinglogfile.h"
#include "devserver.h"
#include "gui/about/aboutdialog.h"
#include "gui/theme/apptheme.h"
#include "navigatorwindow.h"
#include "screenshots.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "testtheme.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// "About Vorlane": where it opens from, what it tells, and the diagnostics it copies.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private:
    void openWindow(TestServices &env)
    {
        m_navigator = showNavigatorWindow(m_window, env.app(), QSize(1000, 720));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    AboutDialog *dialog() const { return m_window->findChild<AboutDialog *>(); }

    DevServer m_server;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;

private slots:
    void initTestCase()
    {
        applyTestTheme();
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
    }
    void cleanup() { m_window.reset(); }

    void linkOnTheLoginScreenOpensItWithTheFocusInside()
    {
        TestServices env(m_server.baseUrl());
        openWindow(env);
        m_navigator->openLoginPage();
        QPushButton *link = nullptr;
        QTRY_VERIFY((link = m_window->findChild<QPushButton *>(u"aboutLink"_s)) && link->isVisible());
        link->setFocus();
        QTest::mouseClick(link, Qt::LeftButton);
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        QTRY_VERIFY(dialog()->isAncestorOf(QApplication::focusWidget()));
        for (QPushButton *button : dialog()->findChildren<QPushButton *>())
            QVERIFY2(!button->accessibleName().isEmpty() || !button->text().isEmpty(),
                     qPrintable(button->objectName()));
        // Tab goes round the dialog's controls and never down to the page.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(dialog()->isAncestorOf(QApplication::focusWidget()));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog());
    }

    void diagnosticsHoldNoSecret()
    {
        QProcessEnvironment config;
        config.insert(u"VORLANE_AI_SERVICE_KEY"_s, u"sk-ai-SECRET-1"_s);
        TestServices env(m_server.baseUrl(), config);
        env.settings->writeString(SettingsKeys::sessionToken, u"tok-SECRET-2"_s);
        env.settings->writeString(SettingsKeys::passwordHash, u"$argon2id$v=19$SECRET-3"_s);
        env.settings->writeString(SettingsKeys::legacyPassword, u"legacy SECRET-4"_s);
        env.http.proxySignIn().answer(u"proxy.user.SECRET-5"_s, u"proxy pass SECRET-6"_s);
        QVERIFY(QDir().mkpath(env.app().dataDir));
        RotatingLogFile log(QDir(env.app().dataDir).filePath(RotatingLogFile::fileName));
        QVERIFY(log.open());
        for (const QString &line :
             {u"Vorlane started"_s, u"AI request with key sk-ai-SECRET-1"_s,
              u"Login reply: {\"status\":\"success\",\"session_token\":\"tok-SECRET-2\"}"_s,
              u"headers {Cookie: PHPSESSID=cookie-SECRET-7, Accept: */*}"_s,
              u"Set-Cookie: sid=cookie-SECRET-8; Path=/"_s, u"Authorization: Bearer bearer-SECRET-9"_s,
              u"Proxy-Authorization: Basic cHJveHk6U0VDUkVULTEw"_s,
              u"proxy http://proxy.user.SECRET-5:proxy%20pass%20SECRET-6@10.0.0.1:3128"_s,
              u"form password=legacy%20SECRET-4&employee_id=E001"_s})
            log.write(line);

        openWindow(env);
        AboutDialog::open(env.app(), m_window.get());
        QTRY_VERIFY(dialog() && dialog()->isVisible());
        // The waiting records are counted in the background.
        QTRY_VERIFY(!dialog()->diagnosticsText().contains(u"counting"_s));
        QTest::mouseClick(dialog()->findChild<QPushButton *>(u"copyDiagnosticsButton"_s), Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();

        QVERIFY2(!copied.contains(u"SECRET"_s), qPrintable(copied));
        QVERIFY(!copied.contains(u"cHJveHk6U0VDUkVULTEw"_s));
        // What support needs is still there.
        for (const QString &fact :
             QStringList{u"Server address: "_s + m_server.baseUrl(), u"Records waiting to be sent: 0"_s,
                         u"Last successful sync: never"_s,
                         u"Data folder: "_s + QDir::toNativeSeparators(env.app().dataDir),
                         u"Vorlane started"_s, u"Qt: "_s + QString::fromLatin1(qVersion())})
            QVERIFY2(copied.contains(fact), qPrintable(fact));
        QVERIFY(saveScreenshot(*m_window, u"about.png"_s));
    }
};

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
