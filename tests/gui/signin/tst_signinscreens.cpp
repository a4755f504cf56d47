/*
 * Runs the sign-in screens in a real window and checks what each one shows, where the keyboard
 * focus goes and which requests reach the test server. Before each test, init() resets the
 * fixture's server, settings, connectivity and timings, then builds a fresh window and Navigator.
 * cleanup() destroys that window, which takes every page and dialog with it. The tests reach
 * widgets only through find() and object names, click and type with QTest, and store images
 * through save(). Two helpers prepare shared states: openLockScreen() seeds the stored credentials
 * and opens the lock page, and signInToIdentityQuestion() signs in and waits until the identity
 * question has finished sliding in.
 */
#include "core/backgroundwork.h"
#include "gui/identity/cuteavatardialog.h"
#include "gui/lock/lockpage.h"
#include "gui/login/loginpage.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/elidedlabel.h"
#include "gui/widgets/floatinglabelfield.h"
#include "manualclock.h"
#include "navigatorwindow.h"
#include "screenshots.h"
#include "signin/lockscreenstate.h"
#include "signin/loginpagestate.h"
#include "signin/passwordhash.h"
#include "signin/signinkeys.h"
#include "signintesting.h"
#include "testtheme.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the real widgets by object name and saves what they look like.
class SigninScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_window.reset(); }

    void loginScreenSignsInAndAsksForIdentity();
    void identityQuestionKeepsTheKeyboardUntilAnswered();
    void lockScreenOfflineUnlocksWithQuestion();
    void longNamesShowTheirStart();
    void closingTheWindowSendsNothingOnTheWay_data();
    void closingTheWindowSendsNothingOnTheWay();
    void eachScreenOpensWithTheCaretInItsField_data();
    void eachScreenOpensWithTheCaretInItsField();
    void everyControlHasAnAccessibleName_data();
    void everyControlHasAnAccessibleName();

private:
    // Searches every descendant of the window for a widget with this type and object name. If none
    // matches, it logs the name and returns nullptr, so a crash or failure that follows can be
    // traced back to the missing name.
    template <typename T> T *find(const QString &name)
    {
        T *widget = m_window->findChild<T *>(name);
        if (!widget)
            qWarning() << "no widget" << name;
        return widget;
    }
    // QVERIFY inside a helper only returns from the helper. A failed save marks the test as
    // failed, but the calling test keeps running.
    void save(const QString &name) { QVERIFY(saveScreenshot(*m_window, name)); }
    // Opens the lock screen for the seeded employee.
    void openLockScreen();
    // Signs in with the seeded employee and waits for the identity question to settle.
    void signInToIdentityQuestion();
    // Asks the whole application rather than m_window, so focus that moved to any other top-level
    // widget is also caught.
    static QWidget *focused() { return QApplication::focusWidget(); }

    // Started once in initTestCase() and shared by every test. init() resets its server and
    // settings so that no test sees data left by another.
    SigninFixture m_env;
    // Owns the window and, through it, every screen. cleanup() destroys it after each test.
    std::unique_ptr<QWidget> m_window;
    // Points into m_window. It is valid only between init() and cleanup().
    Navigator *m_navigator = nullptr;
};

void SigninScreensTest::initTestCase()
{
    applyTestTheme();
    // The fixture is started only once. A failure here skips every test in the class.
    QVERIFY(m_env.start());
}

void SigninScreensTest::init()
{
    m_env.server.reset();
    m_env.test->settings->clear();
    m_env.test->connectivity.setKind(ConnectionKind::Ethernet);
    // shortTimings() replaces the whole timings struct, so the identityAnswer override on the next
    // line has to come after it or it would be lost.
    m_env.test->timings = TestServices::shortTimings();
    m_env.test->timings.identityAnswer = std::chrono::milliseconds(60000);
    // Fills m_window with a new window of 1100×760 and returns the Navigator that lives inside it.
    m_navigator = showNavigatorWindow(m_window, m_env.test->app(), {1100, 760});
    // Clicks and focus checks need a mapped window, so every test starts only once it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void SigninScreensTest::loginScreenSignsInAndAsksForIdentity()
{
    // Coffee-break time: the badge and the message both carry a coffee cup.
    const ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(14, 30)));
    m_navigator->openLoginPage();
    // The page may not exist yet right after openLoginPage(), so this polls until the button is
    // there.
    QTRY_VERIFY(find<QPushButton>(u"loginButton"_s));
    save(u"login-empty.png"_s);

    // Empty fields: the validators answer, nothing is sent.
    QTest::mouseClick(find<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    QCOMPARE(find<QLabel>(u"employeeIdError"_s)->text(), u"Please enter your Employee ID"_s);
    QCOMPARE(find<QLabel>(u"passwordError"_s)->text(), u"Please enter your password"_s);

    auto *id = find<QLineEdit>(u"employeeIdField"_s);
    auto *password = find<QLineEdit>(u"passwordField"_s);
    QTest::keyClicks(id, u"1234"_s);
    QTest::keyClicks(password, u"wrong"_s);
    // Clicking the visibility button twice returns the field to Password mode, so the screenshot
    // that follows shows a masked field again.
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QTest::mouseClick(find<QWidget>(u"passwordVisibilityButton"_s), Qt::LeftButton);
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(find<QWidget>(u"passwordVisibilityButton"_s), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    // The error comes back in the server's reply, so the test has to poll for it.
    QTRY_VERIFY(find<QLabel>(u"errorBox"_s)->isVisible());
    QCOMPARE(find<QLabel>(u"errorBox"_s)->text(), u"Invalid employee ID or password"_s);
    // After a failed attempt the button must become usable again, or no retry would be possible.
    QTRY_VERIFY(find<QPushButton>(u"loginButton"_s)->isEnabled());
    save(u"login-error.png"_s);

    // While the reply is on its way the button shows a spinner.
    password->clear();
    QTest::keyClicks(password, SigninFixture::password);
    // The fault placed on the login path holds this reply back. The checks that follow use plain
    // QVERIFY, not QTRY, so the disabled button and the spinner must already be in place right
    // after the click.
    m_env.server.setFault(u"/api/login.php"_s, {{"delay_ms", 400}, {"skip", 1}});
    QTest::mouseClick(find<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    QVERIFY(!find<QPushButton>(u"loginButton"_s)->isEnabled());
    QVERIFY(find<QWidget>(u"loginSpinner"_s)->isVisible());
    save(u"login-loading.png"_s);

    // The identity question appears only after a successful sign-in. Its presence is what shows
    // that the correct password went through.
    QTRY_VERIFY(find<CuteAvatarDialog>(u"identityDialog"_s));
    auto *dialog = find<CuteAvatarDialog>(u"identityDialog"_s);
    QVERIFY(find<QLabel>(u"identityGreeting"_s)->text().contains(u"jdoe!"_s));
    QCOMPARE(find<QLabel>(u"identityMessage"_s)->accessibleName(),
             u"Coffee break time! ☕ Take a breather!"_s);
    auto *slide = dialog->findChild<QAbstractAnimation *>(u"identitySlide"_s);
    // The screenshot is taken only after the slide has stopped, so the dialog is captured in its
    // final position.
    QTRY_COMPARE(slide->state(), QAbstractAnimation::Stopped);
    save(u"identity-dialog.png"_s);
    // While the question is open, the current screen is still the login page, which owns the state
    // that is read here.
    auto &state = qobject_cast<LoginPage *>(m_navigator->currentScreen())->state();
    // The answer is sent to update_login_log only once a log id exists, so the test waits for the
    // id before it clicks Yes.
    QTRY_VERIFY(state.loginLogId().has_value());
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"identityYesButton"_s), Qt::LeftButton);
    QTRY_COMPARE(m_navigator->currentScreen()->objectName(), u"calendarPage"_s);
    QTRY_COMPARE(m_env.bodies(u"/api/update_login_log.php"_s).size(), 1);
}

void SigninScreensTest::signInToIdentityQuestion()
{
    m_navigator->openLoginPage();
    QTRY_VERIFY(find<QLineEdit>(u"employeeIdField"_s));
    QTest::keyClicks(find<QLineEdit>(u"employeeIdField"_s), SigninFixture::employeeId);
    QTest::keyClicks(find<QLineEdit>(u"passwordField"_s), SigninFixture::password);
    QTest::mouseClick(find<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    // Looks the dialog up by type alone, so the helper does not depend on the dialog's object
    // name.
    QTRY_VERIFY(m_window->findChild<CuteAvatarDialog *>());
    QTRY_COMPARE(m_window->findChild<QAbstractAnimation *>(u"identitySlide"_s)->state(),
                 QAbstractAnimation::Stopped);
}

void SigninScreensTest::identityQuestionKeepsTheKeyboardUntilAnswered()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    signInToIdentityQuestion();
    // A QVERIFY that fails inside the helper does not stop this test. Without this check the lines
    // below would use widgets that were never created.
    if (QTest::currentTestFailed())
        return;
    auto *dialog = m_window->findChild<CuteAvatarDialog *>();
    auto *no = dialog->findChild<QPushButton *>(u"identityNoButton"_s);
    auto *yes = dialog->findChild<QPushButton *>(u"identityYesButton"_s);
    auto *id = find<QLineEdit>(u"employeeIdField"_s);
    auto *login = find<QPushButton>(u"loginButton"_s);
    auto &state = qobject_cast<LoginPage *>(m_navigator->currentScreen())->state();
    QTRY_VERIFY(!state.isLoading()); // the sign-in is over; only the question holds the page
    // The layer holds the focus itself: a stray key answers nothing.
    QCOMPARE(focused(), dialog);

    // Tab cycles the two buttons, both ways, and never leaves the question.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), no);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), yes);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), no); // from the last back to the first
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), yes);
    // Six more Tabs in a row make sure the cycle stays on the two buttons and does not leak into
    // the page after a few turns.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        QVERIFY2(focused() == no || focused() == yes, qPrintable(focused()->objectName()));
    }

    // Focus taken by the page beneath (as a redraw might) comes back at once.
    id->setFocus();
    // Any descendant of the dialog counts here, because the dialog may hand the focus to itself or
    // to one of its buttons.
    QVERIFY(dialog->isAncestorOf(focused()));
    // Typing reaches no field beneath; a click on LOGIN lands on the layer.
    QTest::keyClicks(focused(), u"99x"_s);
    // The field still holds exactly what the helper typed, so none of the keys reached it.
    QCOMPARE(id->text(), SigninFixture::employeeId);
    QWindow *window = m_window->windowHandle();
    // The clicks go to the window at the points under the LOGIN button and the ID field. The
    // window's own hit-testing therefore picks whatever lies on top, which is the dialog's layer
    // and not the widgets beneath it.
    QTest::mouseClick(window, Qt::LeftButton, {}, login->mapTo(m_window.get(), login->rect().center()));
    QTest::mouseClick(window, Qt::LeftButton, {}, id->mapTo(m_window.get(), id->rect().center()));
    QVERIFY(dialog->isAncestorOf(focused()));
    QVERIFY(!state.isLoading());
    // The one request counted here is the helper's own sign-in.
    QCOMPARE(m_env.bodies(u"/api/login.php"_s).size(), 1); // no second sign-in
    QVERIFY(state.isDialogActive());

    // Enter on the focused Yes answers yes.
    QTRY_VERIFY(state.loginLogId().has_value());
    // This loop ends because Tab only moves between No and Yes, as the checks above showed.
    while (focused() != yes)
        QTest::keyClick(focused(), Qt::Key_Tab);
    save(u"identity-dialog-keyboard.png"_s); // the focus ring on Yes
    QTest::keyClick(yes, Qt::Key_Return);
    QTRY_COMPARE(m_navigator->currentScreen()->objectName(), u"calendarPage"_s);
    QTRY_COMPARE(m_env.bodies(u"/api/update_login_log.php"_s).size(), 1);
    // The first body sent to update_login_log carries the answer in its description field.
    QCOMPARE(m_env.bodies(u"/api/update_login_log.php"_s)[0][u"description"].toString(), u"yes"_s);
}

void SigninScreensTest::openLockScreen()
{
    // Seeds the settings the lock page reads: the employee ID, the username and the password hash.
    // The hash is salted with the employee ID, so the seeded password is the one that unlocks the
    // page.
    m_env.test->settings->writeString(SettingsKeys::employeeId, SigninFixture::employeeId);
    m_env.test->settings->writeString(SettingsKeys::username, SigninFixture::username);
    m_env.test->settings->writeString(
        SettingsKeys::passwordHash,
        PasswordHash::hashWithSalt(SigninFixture::password, SigninFixture::employeeId));
    m_navigator->openLockPage();
}

void SigninScreensTest::lockScreenOfflineUnlocksWithQuestion()
{
    // Connectivity is switched off before the page opens, so the page starts in its offline state.
    m_env.test->connectivity.setKind(ConnectionKind::None);
    openLockScreen();
    // find() may return nullptr while the page is being built, so the row's existence is checked
    // before its visibility.
    QTRY_VERIFY(find<QWidget>(u"offlineRow"_s) && find<QWidget>(u"offlineRow"_s)->isVisible());
    QCOMPARE(find<QLabel>(u"welcomeLabel"_s)->text(), u"Welcome back, jdoe"_s);

    auto *password = find<QLineEdit>(u"passwordField"_s);
    QTest::keyClicks(password, u"wrong"_s);
    // Return in the field submits the form, just as a click on Unlock does.
    QTest::keyClick(password, Qt::Key_Return);
    QTRY_COMPARE(find<QLabel>(u"errorLabel"_s)->text(), u"Invalid password"_s);
    save(u"lock-offline.png"_s);

    password->clear();
    QTest::keyClicks(password, SigninFixture::password);
    QTest::mouseClick(find<QPushButton>(u"unlockButton"_s), Qt::LeftButton);
    // The stored hash is checked on a worker thread; the button shows its spinner meanwhile.
    QVERIFY(!find<QPushButton>(u"unlockButton"_s)->isEnabled());
    QVERIFY(find<QWidget>(u"unlockSpinner"_s)->isVisible());
    save(u"lock-verifying.png"_s);
    auto *page = qobject_cast<LockPage *>(m_navigator->currentScreen());
    QTRY_VERIFY(page->questionDialog());
    // A name longer than ten characters shows that the question's label carries real text for
    // screen readers, not an empty or placeholder name.
    QVERIFY(page->questionDialog()->textLabel()->accessibleName().size() > 10);
    save(u"lock-question.png"_s);
    QTest::mouseClick(page->questionDialog()->findChild<QPushButton *>(u"questionYesButton"_s),
                      Qt::LeftButton);
    QTRY_COMPARE(m_navigator->currentScreen()->objectName(), u"calendarPage"_s);
    // Offline: the answer waits in the queue instead of going out.
    QCOMPARE(m_env.test->settings->readStringList(SettingsKeys::offlineLogins)->size(), 1);
    QCOMPARE(m_env.requestCount(u"/api/record_login.php"_s), 0);
}

void SigninScreensTest::longNamesShowTheirStart()
{
    const QString longName = u"maximiliana.wolfeschlegelsteinhausenbergerdorff.alexandrovna"_s;
    // The line shows its start, ends in an ellipsis and stays inside its card.
    const auto checkStart = [](const QString &name, const QString &start) {
        auto *label = qobject_cast<ElidedLabel *>(QApplication::activeWindow()->findChild<QLabel *>(name));
        QVERIFY2(label, qPrintable(name));
        const QString shown = label->shownText();
        QVERIFY2(shown.startsWith(start) && shown.endsWith(u'…'), qPrintable(shown));
        // The shown text has to fit within the label's contents width, or it would be clipped
        // instead of ending in the ellipsis.
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        const QWidget *card = label->parentWidget();
        // The label's rectangle, mapped into its parent's coordinates, has to lie entirely inside
        // the parent card.
        QVERIFY(QRect(QPoint(), card->size()).contains(QRect(label->mapTo(card, QPoint()), label->size())));
    };
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A 480-pixel-wide window is too narrow for the long name, so the labels have to elide it.
    m_window->resize(480, 700);
    m_env.test->connectivity.setKind(ConnectionKind::None);
    openLockScreen();
    // openLockScreen() has already seeded the short username. It is overwritten here and the page
    // is opened again, so the page reads the long name.
    m_env.test->settings->writeString(SettingsKeys::username, longName);
    m_navigator->openLockPage();
    QTRY_COMPARE(find<QLabel>(u"welcomeLabel"_s)->text(), u"Welcome back, "_s + longName);
    checkStart(u"welcomeLabel"_s, u"Welcome back, "_s);
    save(u"lock-long-name.png"_s);

    // The clock is set to a morning time, which is why the greeting is expected to start with
    // "Good morning, ".
    const ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(8, 30)));
    // The dialog is parented to the window, so cleanup() destroys it together with the window.
    auto *dialog = new CuteAvatarDialog(longName, std::chrono::milliseconds(60000), m_window.get());
    dialog->open();
    QTRY_COMPARE(dialog->findChild<QAbstractAnimation *>(u"identitySlide"_s)->state(),
                 QAbstractAnimation::Stopped);
    checkStart(u"identityGreeting"_s, u"Good morning, "_s);
    save(u"identity-long-name.png"_s);
}

void SigninScreensTest::closingTheWindowSendsNothingOnTheWay_data()
{
    QTest::addColumn<bool>("questionOpen");
    QTest::newRow("form") << false;
    QTest::newRow("identity question") << true;
}

void SigninScreensTest::closingTheWindowSendsNothingOnTheWay()
{
    QFETCH(bool, questionOpen);
    if (questionOpen) {
        signInToIdentityQuestion();
        auto *page = qobject_cast<LoginPage *>(m_navigator->currentScreen());
        // This waits for the log id, so that closing the window happens while the question is
        // unanswered but already logged.
        QTRY_VERIFY(page->state().loginLogId());
    } else {
        // Work an earlier test started may still run on a loaded machine: not this page's.
        QTRY_COMPARE_WITH_TIMEOUT(m_env.test->background.count(), 0, 30000);
        m_navigator->openLoginPage();
        QTRY_VERIFY(find<QLineEdit>(u"employeeIdField"_s));
        // Only the ID field is filled, with surrounding spaces, so the form is half-typed and
        // nothing has been submitted.
        QTest::keyClicks(find<QLineEdit>(u"employeeIdField"_s), u" 1001 "_s);
    }
    m_window->close();

    // A half-typed form cancels nothing; an unanswered question is cancelled for its employee,
    // queued for the next lock screen rather than sent (no IP look-up on the way out).
    const QStringList queued =
        m_env.test->settings->readStringList(SettingsKeys::offlineLogins).value_or(QStringList());
    // Only an open question leaves something in the offline queue. Closing a plain form queues
    // nothing.
    QCOMPARE(queued.size(), questionOpen ? 1 : 0);
    if (questionOpen) {
        // Each queued entry is a JSON string. Only the first one is parsed, because the check
        // above allows exactly one.
        const QJsonObject entry = QJsonDocument::fromJson(queued[0].toUtf8()).object();
        QCOMPARE(entry[u"login_status"].toString(), u"cancelled"_s);
        QCOMPARE(entry[u"employee_id"].toString(), SigninFixture::employeeId);
    } else {
        QCOMPARE(m_env.test->background.count(), 0); // the app may quit at once
    }
    // Any record that did reach the server must be the sign-in's success. A cancellation must
    // never appear among them.
    for (const QJsonObject &record : m_env.bodies(u"/api/record_login.php"_s))
        QCOMPARE(record[u"login_status"].toString(), u"success"_s);
    QCOMPARE(m_env.requestCount(u"/ip"_s), questionOpen ? 1 : 0); // the sign-in's own record only
}

void SigninScreensTest::eachScreenOpensWithTheCaretInItsField_data()
{
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("field");
    QTest::newRow("login") << false << u"employeeIdField"_s;
    QTest::newRow("lock") << true << u"passwordField"_s;
}

void SigninScreensTest::eachScreenOpensWithTheCaretInItsField()
{
    QFETCH(bool, lock);
    QFETCH(QString, field);
    // Focus is only given to widgets in an active window, so the caret checks wait for activation
    // first.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    if (lock)
        openLockScreen();
    else
        m_navigator->openLoginPage();
    QTRY_VERIFY(focused());
    QCOMPARE(focused()->objectName(), field);
    auto *caretField = qobject_cast<FloatingLabelField *>(focused());
    QVERIFY(caretField->isLabelFloating()); // the name moves up for the caret
    // The lock screen's check ends here. The second-field checks below apply to the login form
    // only.
    if (lock)
        return;
    // A filled field keeps its name above the text.
    auto *password = find<FloatingLabelField>(u"passwordField"_s);
    // The password field is empty and does not have focus, so its label rests inside the field.
    QVERIFY(!password->isLabelFloating());
    // keyClicks sends the keys straight to this widget without moving the focus. That is why the
    // focus is still in the ID field afterwards.
    QTest::keyClicks(password, u"secret"_s);
    QVERIFY(password->isLabelFloating());
    QCOMPARE(focused(), caretField);
    save(u"login-focus.png"_s);
}

void SigninScreensTest::everyControlHasAnAccessibleName_data()
{
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QStringList>("names");
    // The rows list the expected names in Tab order, since readOut() collects them in that order.
    QTest::newRow("login") << false
                           << QStringList{u"Employee ID"_s,  u"Password"_s,         u"Show password"_s,
                                          u"Remember Me"_s,  u"Forgot Password?"_s, u"LOGIN"_s,
                                          u"About Vorlane"_s};
    QTest::newRow("lock") << true
                          << QStringList{u"Password"_s, u"Show password"_s, u"Unlock"_s,
                                         u"Sign in with different account"_s, u"About Vorlane"_s};
}

void SigninScreensTest::everyControlHasAnAccessibleName()
{
    QFETCH(bool, lock);
    QFETCH(QStringList, names);
    if (lock)
        openLockScreen();
    else
        m_navigator->openLoginPage();
    // Both screens have a passwordField, so this one wait works for either row.
    QTRY_VERIFY(find<QLineEdit>(u"passwordField"_s));
    QWidget *screen = m_navigator->currentScreen();
    // What a screen reader reads for each control Tab reaches, in Tab order.
    const auto readOut = [screen] {
        QStringList read;
        // Follows the focus chain, which loops back on itself, starting after the screen and
        // stopping when it comes back to the screen. Only visible descendants of the screen that
        // take Tab focus are kept.
        for (QWidget *w = screen->nextInFocusChain(); w != screen; w = w->nextInFocusChain()) {
            if (screen->isAncestorOf(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
                read.append(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name));
        }
        return read;
    };
    QCOMPARE(readOut(), names);
    // The eye says what it will do next.
    QTest::mouseClick(find<QWidget>(u"passwordVisibilityButton"_s), Qt::LeftButton);
    // After the click, the same position in the Tab order must read "Hide password", so the name
    // tells what the button will do next.
    QCOMPARE(readOut()[names.indexOf(u"Show password"_s)], u"Hide password"_s);
}

QTEST_MAIN(SigninScreensTest)
#include "tst_signinscreens.moc"
