/*
 * Checks that the task board button emits clicked only for the inputs that should open the board.
 * Those are the accessibility press action, a left click that is both pressed and released on the
 * button, and Return, Enter or Space while it has focus. Every test function gets a new, exposed
 * window that holds the button above a stretch; init builds it and cleanup destroys it, so signal
 * counts never carry over from one row to the next. The button is reached only through Qt's
 * accessibility, mouse and key paths, as a user or screen reader would reach it.
 */
#include "gui/calendar/calendarpanels.h"
#include "gui/theme/apptheme.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// The calendar page's way into the task board, on its own.
class TaskBoardButtonTest : public QObject
{
    Q_OBJECT

private slots:
    // Applied once for the whole run, because the theme is set on the application object rather
    // than on each test's window.
    void initTestCase() { AppTheme::apply(*qApp); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 200);
        auto *layout = new QVBoxLayout(m_window.get());
        m_button = new TaskBoardButton(m_window.get());
        layout->addWidget(m_button);
        // The stretch keeps the button at its natural height at the top, so the bottom of the
        // 200-pixel-high window lies outside it, and the mouse test relies on that.
        layout->addStretch(1);
        m_window->show();
        // Events are sent only once the window is really on screen, so the button has real
        // geometry and the window has a native handle.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Destroying the window also deletes the button it parents, so m_button dangles until the next
    // init assigns it again.
    void cleanup() { m_window.reset(); }

    void isAButtonToAssistiveTechnology()
    {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(m_button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Go to Quorvia Application"));
        QSignalSpy clicked(m_button, &TaskBoardButton::clicked);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // wait() succeeds only for an emission after it starts waiting, so the press action must
        // deliver clicked later through the event loop, not inside doAction.
        QVERIFY(clicked.wait());
    }

    // Mouse events go through the window, which gives the release to whatever took the press.
    void opensOnALeftClickOnIt_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("pressedOnIt");
        QTest::addColumn<bool>("releasedOnIt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left click") << Qt::LeftButton << true << true << 1;
        QTest::newRow("right click") << Qt::RightButton << true << true << 0;
        QTest::newRow("middle click") << Qt::MiddleButton << true << true << 0;
        QTest::newRow("pressed elsewhere, released on it") << Qt::LeftButton << false << true << 0;
        QTest::newRow("pressed on it, released elsewhere") << Qt::LeftButton << true << false << 0;
    }

    void opensOnALeftClickOnIt()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, pressedOnIt);
        QFETCH(bool, releasedOnIt);
        QFETCH(int, clicks);

        const QPoint onIt = m_button->geometry().center();
        // 10 pixels above the window's bottom edge, in line with the button's centre; the check
        // below makes sure this point really misses the button, so the negative rows test a true
        // miss.
        const QPoint elsewhere(onIt.x(), m_window->height() - 10);
        QVERIFY(!m_button->geometry().contains(elsewhere));
        QSignalSpy clicked(m_button, &TaskBoardButton::clicked);
        QWindow *window = m_window->windowHandle();
        QTest::mousePress(window, button, {}, pressedOnIt ? onIt : elsewhere);
        // Moving first puts the pointer where the release will happen, as a real drag would.
        QTest::mouseMove(window, releasedOnIt ? onIt : elsewhere);
        QTest::mouseRelease(window, button, {}, releasedOnIt ? onIt : elsewhere);
        // Counted straight away, with no waiting: a mouse click must emit clicked during the
        // release itself.
        QCOMPARE(clicked.size(), clicks);
    }

    void opensOnEnterAndSpace_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << Qt::Key_Return << 1;
        QTest::newRow("Enter") << Qt::Key_Enter << 1;
        QTest::newRow("Space") << Qt::Key_Space << 1;
        QTest::newRow("a letter") << Qt::Key_A << 0;
        QTest::newRow("Escape") << Qt::Key_Escape << 0;
    }

    void opensOnEnterAndSpace()
    {
        QFETCH(Qt::Key, key);
        QFETCH(int, clicks);
        // Focus is set so the key reaches the button as it would through keyboard navigation; the
        // letter and Escape rows check that other keys leave clicked silent.
        m_button->setFocus();
        QSignalSpy clicked(m_button, &TaskBoardButton::clicked);
        QTest::keyClick(m_button, key);
        QCOMPARE(clicked.size(), clicks);
    }

private:
    std::unique_ptr<QWidget> m_window;
    TaskBoardButton *m_button = nullptr;
};

QTEST_MAIN(TaskBoardButtonTest)
#include "tst_taskboardbutton.moc"
