#include "devserver.h"
#include "gui/theme/apptheme.h"
#include "navigatorwindow.h"
#include "screenshots.h"
#include "testcertificate.h"
#include "testservices.h"
#include "testtheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// A server whose certificate nobody trusts: the login error box says so in its second line.
class TestCertificateMessage : public QObject
{
    Q_OBJECT

private:
    TestCertificate m_certificate;
    DevServer m_server;

private slots:
    void initTestCase()
    {
        applyTestTheme();
        QVERIFY2(m_certificate.isValid(), qPrintable(m_certificate.error()));
        QVERIFY2(m_server.start(m_certificate.serverArguments()), qPrintable(m_server.output()));
    }

    void loginErrorNamesTheUntrustedCertificate()
    {
        TestServices env(m_server.tlsBaseUrl());
        std::unique_ptr<QWidget> shown;
        Navigator *navigator = showNavigatorWindow(shown, env.app(), QSize(1000, 720));
        QWidget &window = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        navigator->openLoginPage();
        QLineEdit *id = nullptr;
        QTRY_VERIFY((id = window.findChild<QLineEdit *>(u"employeeIdField"_s)));
        QTest::keyClicks(id, u"1234"_s);
        QTest::keyClicks(window.findChild<QLineEdit *>(u"passwordField"_s), u"pw"_s);
        QTest::mouseClick(window.findChild<QPushButton *>(u"loginButton"_s), Qt::LeftButton);
        auto *errorBox = window.findChild<QLabel *>(u"errorBox"_s);
        QTRY_VERIFY(errorBox->isVisible());
        const QStringList lines = errorBox->text().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(u"The server's certificate is not trusted ("_s), qPrintable(lines[1]));
        QCOMPARE(errorBox->textFormat(), Qt::PlainText);
        QVERIFY(saveScreenshot(window, u"certificate-message.png"_s));
    }
};

QTEST_MAIN(TestCertificateMessage)
#include "tst_certificatemessage.moc"
