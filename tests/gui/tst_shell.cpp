/*
 * Qt Test suite for the application shell, with no server behind it. Each slot builds a fresh
 * Fixture, makes a Navigator (alone or inside a MainWindow), and calls ScreenRoutes::install on it
 * before any screen is opened. It then drives the shell and checks four things: which screen ends
 * up on top, how the message bar sits over screens and dialogs, how the first window is sized, and
 * how a task board that cannot load is reported. The last slot checks the theme's primary colours
 * against its seed.
 */
#include "diagnosticscapture.h"
#include "gui/navigation/navigator.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/taskboardloader.h"
#include "gui/splash/splashscreen.h"
#include "gui/theme/apptheme.h"
#include "gui/theme/tonalpalette.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/messagebar.h"
#include "gui/widgets/modaloverlay.h"
#include "manualclock.h"
#include "screenroutes.h"
#include "screenshots.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "testtheme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestShell : public QObject
{
    Q_OBJECT

private:
    // No server: nothing here needs one.
    struct Fixture
    {
        // Members are initialised in declaration order, so test must come first: settings and
        // services are references bound into it.
        TestServices test{QString()};
        SettingsStore &settings = *test.settings;
        AppServices &services = test.app();
    };

private slots:
    // Runs once before every other slot, so each widget the tests build is made after the test
    // theme is applied.
    void initTestCase() { applyTestTheme(); }

    // Without a stored session the route ends on the login page. With one whose expiry lies three
    // hours after the clock's 09:00, it ends on the calendar page.
    void startsOnSplashThenOpensTheRoutedScreen_data()
    {
        QTest::addColumn<bool>("activeSession");
        QTest::addColumn<QString>("screen");
        QTest::newRow("no employee") << false << "loginPage";
        QTest::newRow("valid active session") << true << "calendarPage";
    }

    void startsOnSplashThenOpensTheRoutedScreen()
    {
        QFETCH(bool, activeSession);
        QFETCH(QString, screen);
        // The clock is pinned so the stored expiry below is three hours ahead of it.
        const ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        Fixture fixture;
        // The four session keys are written only for the active row, so the other row starts with
        // an empty settings store.
        if (activeSession) {
            fixture.settings.writeString(SettingsKeys::employeeId, QStringLiteral("1001"));
            fixture.settings.writeString(SettingsKeys::sessionToken, QStringLiteral("t"));
            fixture.settings.writeString(SettingsKeys::sessionExpiry,
                                         QStringLiteral("2026-12-15T12:00:00.000"));
            fixture.settings.writeBool(SettingsKeys::sessionActive, true);
        }
        // A new window starts on the splash screen; routes are installed before show() so the
        // splash has somewhere to go.
        MainWindow app(fixture.services);
        ScreenRoutes::install(app.navigator(), fixture.services);
        QCOMPARE(app.windowTitle(), QStringLiteral("Vorlane"));
        auto *splash = qobject_cast<SplashScreen *>(app.navigator().currentScreen());
        QVERIFY(splash);
        // Before show() the splash holds a progress indicator and no text labels.
        QVERIFY(splash->findChild<CircularProgressIndicator *>());
        QVERIFY(splash->findChildren<QLabel *>().isEmpty());
        // The QPointer turns null once the splash is deleted, so the check after navigating proves
        // it was destroyed, not just hidden.
        QPointer<SplashScreen> splashGuard(splash);

        app.show();
        // QTRY_COMPARE keeps processing events until the routed screen is current, or fails after
        // its default timeout.
        QTRY_COMPARE(app.navigator().currentScreen()->objectName(), screen);
        // The start-up screen is replaced, not kept beneath.
        QCOMPARE(app.navigator().count(), 1);
        QTRY_VERIFY(splashGuard.isNull());
    }

    // A pushed screen pops back to the one beneath it. Popping the last screen leaves it in place.
    // Opening a top screen such as the calendar page clears the whole stack, pushed screens
    // included.
    void pushedScreensPopAndTopScreensReplaceAll()
    {
        Fixture fixture;
        Navigator navigator(fixture.services);
        ScreenRoutes::install(navigator, fixture.services);
        navigator.openLockPage();
        auto *pushed = new QWidget;
        navigator.push(pushed);
        QCOMPARE(navigator.currentScreen(), pushed);
        navigator.pop();
        QCOMPARE(navigator.currentScreen()->objectName(), QStringLiteral("lockPage"));
        navigator.pop(); // nothing beneath the top screen: stays
        QCOMPARE(navigator.count(), 1);

        // The stack holds the lock page and a pushed widget, two screens, when the calendar page
        // replaces both and leaves a count of 1.
        navigator.push(new QWidget);
        navigator.openCalendarPage();
        QCOMPARE(navigator.count(), 1);
        QCOMPARE(navigator.currentScreen()->objectName(), QStringLiteral("calendarPage"));
    }

    void aNewPaletteBuildsTheTopScreenAgainUnlessOneIsPushed()
    {
        Fixture fixture;
        Navigator navigator(fixture.services);
        ScreenRoutes::install(navigator, fixture.services);
        // With an empty stack the rebuild leaves the count at 0.
        navigator.rebuildTopScreen(); // no top screen yet: nothing to build
        QCOMPARE(navigator.count(), 0);

        navigator.openLockPage();
        // Held by QPointer, so the comparison after the rebuild is valid whether or not the old
        // screen has been deleted.
        const QPointer<QWidget> first = navigator.currentScreen();
        navigator.rebuildTopScreen();
        QCOMPARE(navigator.count(), 1);
        QCOMPARE(navigator.currentScreen()->objectName(), QStringLiteral("lockPage"));
        // The rebuilt screen has the same objectName but is a different widget.
        QVERIFY(navigator.currentScreen() != first.data());

        // A screen over it would be lost: both stay.
        auto *pushed = new QWidget;
        navigator.push(pushed);
        // widget(0) is the bottom of the stack, here the lock page under the pushed widget.
        const QPointer<QWidget> beneath = navigator.widget(0);
        navigator.rebuildTopScreen();
        QCOMPARE(navigator.count(), 2);
        QCOMPARE(navigator.currentScreen(), pushed);
        QCOMPARE(navigator.widget(0), beneath.data());
    }

    void firstWindowFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("expected");
        // A large screen gets 1100x760. A 700x430 area gets 676x366, 24 narrower and 64 shorter.
        // Anything too small gets smallestSize.
        QTest::newRow("large screen") << QSize(1920, 1040) << QSize(1100, 760);
        // 1400x900 at 200 %, less a task bar.
        QTest::newRow("1400x900 at 200 %") << QSize(700, 430) << QSize(676, 366);
        QTest::newRow("tiny") << QSize(300, 200) << MainWindow::smallestSize;
    }

    void firstWindowFitsTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, expected);
        // firstSize is static, so sizing is checked without building a window.
        QCOMPARE(MainWindow::firstSize(available), expected);
        // Narrow enough for the calendar page's layout below 600.
        QVERIFY(MainWindow::smallestSize.width() < 600);
    }

    void messageBarFloatsOverTheScreenAndAboveDialogs()
    {
        Fixture fixture;
        Navigator navigator(fixture.services);
        ScreenRoutes::install(navigator, fixture.services);
        // The 400-pixel width makes the long text wrap, so the bar is checked to be taller than
        // 40.
        navigator.resize(400, 420);
        navigator.openLoginPage();
        navigator.show();
        const QString text = QStringLiteral("A message long enough to take two or three lines at this narrow "
                                            "width, over the screen");
        // The 5000 ms duration keeps the bar visible through every check that follows.
        navigator.showMessage(text, QColor::fromRgba(0xFFF44336), 5000);
        MessageBar *bar = navigator.messageBar();
        QVERIFY(bar->height() > 40);
        // The screen keeps the whole window: the bar floats over its bottom.
        QCOMPARE(navigator.currentScreen()->geometry(), navigator.rect());
        QVERIFY(bar->geometry().bottom() < navigator.height());
        navigator.resize(420, 500); // re-wrapped, still at the bottom
        QCOMPARE(navigator.currentScreen()->geometry(), navigator.rect());
        // After growing to 500 high the bar's bottom passes 420, so it followed the new bottom
        // edge.
        QVERIFY(bar->geometry().bottom() > 420);

        // A dialog opened while it shows stays beneath it, and leaves it a click to dismiss.
        auto *dialog = new ModalOverlay(&navigator);
        dialog->open();
        // childAt at the bar's centre returns the bar or one of its children, so the bar lies
        // above the open overlay.
        QWidget *shown = navigator.childAt(bar->geometry().center());
        QVERIFY(shown == bar || bar->isAncestorOf(shown));
        QVERIFY(bar->isEnabled());
        // A click on the bar hides it even while the dialog is open.
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        dialog->close();
    }

    void signingInWithoutServerAddressSaysWhatToSet()
    {
        // Nothing is written to settings, so the server address is unset.
        Fixture fixture; // no configuration at all
        MainWindow app(fixture.services);
        ScreenRoutes::install(app.navigator(), fixture.services);
        app.resize(1000, 720);
        app.show();
        QTRY_COMPARE(app.navigator().currentScreen()->objectName(), QStringLiteral("loginPage"));
        // The start-up banner says what is missing and where it goes.
        const QString banner = app.navigator().messageBar()->text();
        // The start-up banner names both the missing key and its section.
        QVERIFY2(banner.contains(QStringLiteral("server_base_url")) &&
                     banner.contains(QStringLiteral("[vorlane]")),
                 qPrintable(banner));

        QTest::keyClicks(app.findChild<QLineEdit *>(QStringLiteral("employeeIdField")),
                         QStringLiteral("1001"));
        QTest::keyClicks(app.findChild<QLineEdit *>(QStringLiteral("passwordField")), QStringLiteral("pw"));
        // Created just before the click, so it records only what signing in prints.
        const DiagnosticsCapture printed;
        QTest::mouseClick(app.findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);
        auto *error = app.findChild<QLabel *>(QStringLiteral("errorBox"));
        // QTRY_VERIFY because the error box may appear only after later event processing.
        QTRY_VERIFY(error->isVisible());
        // Only the start and the end of the message are matched, so the text between them is not
        // fixed here.
        QVERIFY2(
            error->text().startsWith(QStringLiteral("Cannot sign in: the attendance server's address is not "
                                                    "configured. server_base_url is not set. Set it under "
                                                    "[vorlane] in ")),
            qPrintable(error->text()));
        QVERIFY(error->text().endsWith(
            QStringLiteral(", or with the environment variable VORLANE_SERVER_BASE_URL.")));
        QVERIFY(!error->text().contains(QStringLiteral("Exception")));
        // Nothing was sent anywhere.
        QVERIFY(!printed.hasPrefix(QStringLiteral("🟢 [LOGIN] Testing server connectivity")));
        // The button is enabled again, so the user can retry after setting the address.
        QVERIFY(app.findChild<QPushButton *>(QStringLiteral("loginButton"))->isEnabled());
        QVERIFY(saveScreenshot(app, QStringLiteral("login-not-configured.png")));
    }

    // An 80 ms duration lets QTRY_VERIFY see the bar hide on its own within the test.
    void messageBarShowsColouredTextForItsTime()
    {
        Fixture fixture;
        Navigator navigator(fixture.services);
        ScreenRoutes::install(navigator, fixture.services);
        navigator.resize(900, 600);
        navigator.openLoginPage();
        navigator.show();
        navigator.showMessage(QStringLiteral("Saved"), QColor::fromRgba(0xFF4CAF50), 80);
        MessageBar *bar = navigator.messageBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("Saved"));
        QCOMPARE(bar->background(), QColor::fromRgba(0xFF4CAF50));
        QVERIFY(bar->geometry().bottom() < navigator.height());
        // The bar lies inside the lower half of the navigator.
        QVERIFY(bar->geometry().top() > navigator.height() / 2);
        QCOMPARE(bar->durationMs(), 80);
        QTRY_VERIFY(!bar->isVisible());
    }

    void taskBoardThatCannotBeLoadedIsReported()
    {
        Fixture fixture;
        // A module path inside the test's directory that does not exist.
        const QString missing = fixture.test.dir.filePath(QStringLiteral("no-such-module.so"));
        TaskBoardLoader loader(missing, QStringLiteral("http://127.0.0.1:1/tasks"), fixture.test.dir.path());
        Navigator navigator(fixture.services);
        ScreenRoutes::install(navigator, fixture.services);
        navigator.resize(900, 600);
        navigator.openLockPage();
        navigator.show();

        // Without a factory, and with one whose module is missing: the screen stays, a bar says why.
        for (const bool attached : {false, true}) {
            if (attached)
                loader.attachTo(navigator, fixture.test.accounts);
            // A new capture on each pass, so the second pass's check is not affected by the first
            // pass's output.
            const DiagnosticsCapture diagnostics;
            navigator.openTaskBoard();
            QCOMPARE(navigator.count(), 1);
            QCOMPARE(navigator.currentScreen()->objectName(), QStringLiteral("lockPage"));
            QVERIFY(navigator.messageBar()->isVisible());
            QCOMPARE(navigator.messageBar()->text(), QStringLiteral("The task board is not available"));
            QCOMPARE(diagnostics.hasPrefix(u"Task board: cannot load " + missing + u": "), attached);
        }
    }

    // The primary's hue stays within 3 of the seed's. Its lightness is 0.40 give or take 0.12. The
    // text colour on it is white, and the application palette highlight equals the primary.
    void primaryColourComesFromTheSeed()
    {
        const TonalPalette seed = TonalPalette::fromSeed(QColor::fromRgba(AppTheme::seed));
        const TonalPalette primary = TonalPalette::fromSeed(AppTheme::current().primary);
        QVERIFY(std::abs(primary.hue() - seed.hue()) < 3.0);
        // Tone 40 for the primary, tone 100 on it.
        QVERIFY(std::abs(AppTheme::current().primary.lightnessF() - 0.40) < 0.12);
        QCOMPARE(AppTheme::current().onPrimary.rgb(), QColor(Qt::white).rgb());
        QCOMPARE(qApp->palette().color(QPalette::Highlight), AppTheme::current().primary);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
