#include "gui/identity/cuteavatardialog.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/messagebar.h"
#include "navigatorwindow.h"
#include "screenshots.h"
#include "signin/passwordhash.h"
#include "signin/signinkeys.h"
#include "signintesting.h"
#include "testtheme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {
// Markup as a server, the AI service or an employee might send it.
const QString markup = u"Employee <b>1001</b> <a href=\"http://x\">here</a><br><img src=\"x\">"_s;
} // namespace

// Text from outside is shown as it is, never read as markup.
class OutsideTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_window.reset(); }

    void messageBar();
    void loginErrorBox();
    void lockScreen();
    void identityDialog();

private:
    QLabel *label(const QString &name) { return m_window->findChild<QLabel *>(name); }

    SigninFixture m_env;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
};

void OutsideTextTest::initTestCase()
{
    applyTestTheme();
    QVERIFY(m_env.start());
}

void OutsideTextTest::init()
{
    m_env.server.reset();
    m_env.test->settings->clear();
    m_env.test->connectivity.setKind(ConnectionKind::Ethernet);
    m_env.test->timings = TestServices::shortTimings();
    m_navigator = showNavigatorWindow(m_window, m_env.test->app(), {900, 700});
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void OutsideTextTest::messageBar()
{
    m_navigator->openLoginPage();
    m_navigator->messageBar()->showMessage(markup, QColor(0xFFF44336), 3000);
    QCOMPARE(label(u"messageBarText"_s)->text(), markup);
    QCOMPARE(label(u"messageBarText"_s)->textFormat(), Qt::PlainText);
    QVERIFY(saveScreenshot(*m_window, u"message-bar-markup.png"_s));
}

void OutsideTextTest::loginErrorBox()
{
    m_navigator->openLoginPage();
    QTRY_VERIFY(m_window->findChild<QLineEdit *>(u"employeeIdField"_s));
    m_env.server.setFault(
        u"/api/login.php"_s,
        {{"skip", 1}, // the reachability probe
         {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"status", "error"}, {"message", markup}})
                                        .toJson(QJsonDocument::Compact))}});
    QTest::keyClicks(m_window->findChild<QLineEdit *>(u"employeeIdField"_s), u"1001"_s);
    QTest::keyClicks(m_window->findChild<QLineEdit *>(u"passwordField"_s), u"wrong"_s);
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"loginButton"_s), Qt::LeftButton);
    QTRY_VERIFY(label(u"errorBox"_s)->isVisible());
    QCOMPARE(label(u"errorBox"_s)->text(), markup);
    QCOMPARE(label(u"errorBox"_s)->textFormat(), Qt::PlainText);
}

void OutsideTextTest::lockScreen()
{
    m_env.test->settings->writeString(SettingsKeys::employeeId, SigninFixture::employeeId);
    m_env.test->settings->writeString(SettingsKeys::username, markup);
    m_env.test->settings->writeString(
        SettingsKeys::passwordHash,
        PasswordHash::hashWithSalt(SigninFixture::password, SigninFixture::employeeId));
    m_env.test->connectivity.setKind(ConnectionKind::None);
    m_navigator->openLockPage();
    QTRY_VERIFY(label(u"welcomeLabel"_s) && label(u"welcomeLabel"_s)->text().contains(markup));
    QCOMPARE(label(u"welcomeLabel"_s)->text(), u"Welcome back, "_s + markup);
    QCOMPARE(label(u"welcomeLabel"_s)->textFormat(), Qt::PlainText);
    QTest::keyClicks(m_window->findChild<QLineEdit *>(u"passwordField"_s), u"wrong"_s);
    QTest::keyClick(m_window->findChild<QLineEdit *>(u"passwordField"_s), Qt::Key_Return);
    QTRY_VERIFY(!label(u"errorLabel"_s)->text().isEmpty());
    QCOMPARE(label(u"errorLabel"_s)->textFormat(), Qt::PlainText);
}

void OutsideTextTest::identityDialog()
{
    auto *dialog = new CuteAvatarDialog(markup, std::chrono::milliseconds(60000), m_window.get());
    dialog->open();
    QVERIFY(label(u"identityGreeting"_s)->text().contains(markup));
    QCOMPARE(label(u"identityGreeting"_s)->textFormat(), Qt::PlainText);
    // The message is drawn as rich text for its colour emoji; whatever it holds stays text.
    QTextDocument shown;
    shown.setHtml(EmojiText::toRichText(markup + u" \u2764\uFE0F<\uFE0Fimg src=x>"_s));
    QCOMPARE(shown.toPlainText(), markup + u" \u2764\uFE0F<\uFE0Fimg src=x>"_s);
}

QTEST_MAIN(OutsideTextTest)
#include "tst_outsidetext.moc"
