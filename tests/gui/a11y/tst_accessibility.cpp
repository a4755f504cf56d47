/*
 * Drives the app headless through QAccessibleInterface, the way assistive technology would. The
 * server starts once for the whole run, while init and cleanup give each test function a freshly
 * opened AppWindow, so timings changed by reopening never reach the next test. Most tests cover a
 * control with a dialog, overlay, question or screen and hand it to expectInert. Others check that
 * a scroll area's children follow its scroll bar, and that the message bar sits right under the
 * window as a queued status.
 */
#include "appwindow.h"
#include "awaittask.h"
#include "gui/identity/cuteavatardialog.h"
#include "gui/late/latereasonscreen.h"
#include "gui/lock/lockpage.h"
#include "gui/login/loginpage.h"
#include "gui/widgets/alertdialog.h"
#include "gui/widgets/messagebar.h"
#include "signin/lockscreenstate.h"
#include "signin/loginpagestate.h"

#include <QAbstractAnimation>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Looks only at the direct children of parent and returns the first with the StatusBar role, or
// nullptr; a status nested any deeper is not found.
QAccessibleInterface *statusChild(QAccessibleInterface *parent)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->role() == QAccessible::StatusBar)
            return parent->child(i);
    }
    return nullptr;
}
} // namespace

// What assistive technology (a screen reader, voice control, automation) reaches of the app
// through its accessible interfaces, headless.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_app.startServer(), qPrintable(m_app.server.output())); }
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }

    void scrollAreasAnswerOnlyForChildrenTheyHave();
    void leaveDialogKeepsCheckInBeneathInert();
    void identityQuestionKeepsLoginBeneathInert();
    void lockQuestionKeepsUnlockBeneathInert();
    void checkOutOverlayKeepsRequestBeneathInert();
    void lateReasonScreenKeepsTheDaysBeneathInert();
    void messageBarIsAStatusInTheTree();
    void offlineCheckOutShowsBothMessagesInTurn();

private:
    template <typename T = QWidget> T *find(const QString &name) const { return m_app.find<T>(name); }
    // Covered by a dialog or a screen: the control refuses to be pressed or focused through its
    // accessible interface (it does not even go down), and says it is unavailable.
    static void expectInert(QAbstractButton *button);
    // The identity question must still be up when the test looks, however slow the machine.
    void reopenWithAQuestionThatWaits();

    AppWindow m_app;
};

// The disabled state is checked first. The spy exists before both attempts, the press and the
// focus action, so a press reaching the button by either path is counted. The focus check catches
// a focus action that went through without a press.
void AccessibilityTest::expectInert(QAbstractButton *button)
{
    QAccessibleInterface *control = accessibleOf(button);
    QVERIFY(control->state().disabled);
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    pressThroughAccessibility(control);
    control->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(pressed.size(), 0);
    QVERIFY(!button->hasFocus());
}

void AccessibilityTest::reopenWithAQuestionThatWaits()
{
    // Init has already opened the window, so it is closed before being opened again with a hook
    // that sets the identity answer to an hour.
    m_app.close();
    QVERIFY(m_app.open({1100, 760}, [](Timings &timings) { timings.identityAnswer = 1h; }));
}

void AccessibilityTest::scrollAreasAnswerOnlyForChildrenTheyHave()
{
    m_app.openCalendarPage();
    auto *scroll = find<QScrollArea>(u"calendarScroll"_s);
    // Short enough that the calendar must scroll; QTRY_VERIFY waits for the layout to show the
    // scroll bar.
    m_app.window->resize(1100, 420);
    QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
    QAccessibleInterface *area = accessibleOf(scroll);
    const int counted = area->childCount(); // the viewport and the scroll bar
    QCOMPARE(counted, 2);

    // The window grows and the scroll bar goes: what a screen reader counted a moment ago is gone.
    m_app.window->resize(1100, 2400);
    QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
    // From two children to one: index 1, counted a moment ago, must now give nullptr rather than a
    // stale child.
    QCOMPARE(area->childCount(), counted - 1);
    QCOMPARE(area->child(counted - 1), nullptr);

    // Every scroll area of the window answers alike, and its children lead back to it.
    for (QAbstractScrollArea *each : m_app.window->findChildren<QAbstractScrollArea *>()) {
        QAccessibleInterface *iface = accessibleOf(each);
        // Indices just outside the range, -1 and childCount, both answer nullptr. Inside the
        // range, each child maps back to its own index and names the area as its parent.
        QCOMPARE(iface->child(-1), nullptr);
        QCOMPARE(iface->child(iface->childCount()), nullptr);
        for (int i = 0; i < iface->childCount(); ++i) {
            QCOMPARE(iface->indexOfChild(iface->child(i)), i);
            QCOMPARE(iface->child(i)->parent(), iface);
        }
    }
}

void AccessibilityTest::leaveDialogKeepsCheckInBeneathInert()
{
    m_app.openCalendarPage();
    QTest::mouseClick(find<QPushButton>(u"leaveRequestButton"_s), Qt::LeftButton);
    QWidget *dialog = find(u"leaveRequestDialog"_s);
    QVERIFY(dialog && dialog->isVisible());
    auto *checkIn = find<QPushButton>(u"checkInButton"_s);
    expectInert(checkIn);
    // The attempted press through accessibility started no check-in processing.
    QVERIFY(!m_app.calendarPage()->state().isProcessing());

    // Closed: the page answers again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"leaveRequestDialog"_s));
    // With the dialog gone, the same control is enabled again. A press through accessibility now
    // posts exactly one attendance mark, and QTRY_COMPARE waits for it.
    QVERIFY(!accessibleOf(checkIn)->state().disabled);
    pressThroughAccessibility(accessibleOf(checkIn));
    QTRY_COMPARE(m_app.postCount(u"/api/mark_attendance.php"_s), 1);
}

void AccessibilityTest::identityQuestionKeepsLoginBeneathInert()
{
    reopenWithAQuestionThatWaits();
    m_app.navigator->openLoginPage();
    QTRY_VERIFY(find<QLineEdit>(u"employeeIdField"_s));
    QTest::keyClicks(find<QLineEdit>(u"employeeIdField"_s), m_app.employeeId);
    QTest::keyClicks(find<QLineEdit>(u"passwordField"_s), AppWindow::password);
    QTest::mouseClick(find<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    QTRY_VERIFY(find<CuteAvatarDialog>(u"identityDialog"_s));
    auto &state = qobject_cast<LoginPage *>(m_app.navigator->currentScreen())->state();
    // Waits until the login request has finished and produced a log id, so the question belongs to
    // a completed login.
    QTRY_VERIFY(!state.isLoading() && state.loginLogId().has_value());

    // Pressing LOGIN beneath the question sends no second login post, and the question stays
    // active.
    expectInert(find<QPushButton>(u"loginButton"_s));
    QCOMPARE(m_app.postCount(u"/api/login.php"_s), 1);
    QVERIFY(state.isDialogActive());
}

void AccessibilityTest::lockQuestionKeepsUnlockBeneathInert()
{
    reopenWithAQuestionThatWaits();
    // With no connection and a stored employee, unlocking raises a question dialog on the lock
    // page; the test waits for it and for loading to end.
    m_app.env->connectivity.setKind(ConnectionKind::None);
    m_app.storeEmployee();
    m_app.navigator->openLockPage();
    QTRY_VERIFY(find<QLineEdit>(u"passwordField"_s));
    QTest::keyClicks(find<QLineEdit>(u"passwordField"_s), AppWindow::password);
    QTest::mouseClick(find<QPushButton>(u"unlockButton"_s), Qt::LeftButton);
    auto *page = qobject_cast<LockPage *>(m_app.navigator->currentScreen());
    QTRY_VERIFY(page->questionDialog());
    QTRY_VERIFY(!page->state().isLoading());

    expectInert(find<QPushButton>(u"unlockButton"_s));
    // Still a single alert dialog: the inert unlock opened no second one.
    QCOMPARE(m_app.window->findChildren<AlertDialog *>().size(), 1);
}

void AccessibilityTest::checkOutOverlayKeepsRequestBeneathInert()
{
    m_app.openCalendarPage();
    m_app.openCheckOutOverlay();
    expectInert(find<QPushButton>(u"leaveRequestButton"_s));
    QVERIFY(!find(u"leaveRequestDialog"_s));
}

void AccessibilityTest::lateReasonScreenKeepsTheDaysBeneathInert()
{
    m_app.openCalendarPage();
    CalendarPageState &state = m_app.calendarPage()->state();
    // Checking in at 9:08 on the test day brings up the late reason screen over the calendar.
    m_app.clock->set(QDateTime(AppWindow::day, QTime(9, 8)));
    QTest::mouseClick(find<QPushButton>(u"checkInButton"_s), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<LateReasonScreen *>(m_app.navigator->currentScreen()));

    QAccessibleInterface *grid = accessibleOf(find(u"monthGrid"_s));
    const QDateTime selected = state.selectedDate();
    // Every day cell of the month grid beneath reads invisible and disabled, and pressing each
    // through accessibility leaves the selected date unchanged.
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface *cell = grid->child(i);
        QVERIFY(cell->state().invisible);
        QVERIFY(cell->state().disabled);
        pressThroughAccessibility(cell);
    }
    QCOMPARE(state.selectedDate(), selected);
    expectInert(find<QToolButton>(u"nextMonthButton"_s));
}

void AccessibilityTest::messageBarIsAStatusInTheTree()
{
    m_app.navigator->openLockPage();
    MessageBar *bar = m_app.navigator->messageBar();
    const QColor orange = QColor::fromRgba(0xFFFF9800);
    // Each message asks for a minute, longer than the test runs, so none leaves by timing out. The
    // repeated Second is queued only once, leaving one waiting.
    m_app.navigator->showMessage(u"First"_s, orange, 60000);
    m_app.navigator->showMessage(u"Second"_s, orange, 60000);
    m_app.navigator->showMessage(u"Second"_s, orange, 60000); // twice in a row: once
    // Found in the tree as a status, named by the message it shows; the next one waits.
    // It floats over the window, so it is the window's child.
    QAccessibleInterface *status = statusChild(accessibleOf(m_app.navigator->window()));
    QVERIFY(status);
    QCOMPARE(status->text(QAccessible::Name), u"First"_s);
    QCOMPARE(status->parent(), accessibleOf(m_app.navigator->window()));
    QCOMPARE(bar->waitingCount(), 1);

    // A click dismisses a message before its time.
    QTest::mouseClick(bar, Qt::LeftButton);
    // The interface obtained before the click now gives the next message's name.
    QCOMPARE(status->text(QAccessible::Name), u"Second"_s);
    // Showing the message already on display queues nothing. The last click then empties the bar
    // and hides it.
    m_app.navigator->showMessage(u"Second"_s, orange, 60000);
    QCOMPARE(bar->waitingCount(), 0);
    QTest::mouseClick(bar, Qt::LeftButton);
    QCOMPARE(bar->text(), QString());
    QVERIFY(!bar->isVisible());
}

void AccessibilityTest::offlineCheckOutShowsBothMessagesInTurn()
{
    m_app.close();
    // Short message and lock timings let both messages and the lock that follows pass within the
    // QTRY timeouts. The durations compared below are the ones the bar reports.
    QVERIFY(m_app.open({1100, 760}, [](Timings &timings) {
        timings.messageTimeCap = 300ms;
        timings.lockAfterCheckOut = 50ms;
    }));
    m_app.openCalendarPage();
    // Time in is marked and awaited, and the bar is left to clear, so the messages checked below
    // come from check-out alone.
    await(m_app.calendarPage()->state().markTimeIn());
    MessageBar *bar = m_app.navigator->messageBar();
    QTRY_VERIFY(bar->text().isEmpty());
    m_app.clock->set(QDateTime(AppWindow::day, QTime(9, 30)));
    m_app.env->connectivity.setKind(ConnectionKind::None);
    auto *checkOut = find<QPushButton>(u"checkOutButton"_s);
    QTRY_VERIFY(checkOut->isEnabled());

    QTest::mouseClick(checkOut, Qt::LeftButton);
    // The manager's message first, for its whole time; the page's own waits its turn.
    QTRY_VERIFY(bar->text().startsWith(u"No network connection. Saved locally"_s));
    QCOMPARE(bar->durationMs(), 3000);
    QCOMPARE(bar->waitingCount(), 1);
    // After the first message, the queued page message shows with its own 5000 ms. Once it clears,
    // the navigator is on the lock page.
    QTRY_COMPARE(bar->text(), u"Check Out marked. Logging out in 5 seconds..."_s);
    QCOMPARE(bar->durationMs(), 5000);
    QTRY_VERIFY(bar->text().isEmpty());
    QCOMPARE(m_app.navigator->currentScreen()->objectName(), u"lockPage"_s);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
