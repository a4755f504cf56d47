/*
 * Tests the tray icon and reminders of a real main window against a development server, with the
 * slots run in the order they are declared. The first test finds no tray host. startTheTrayHost()
 * then launches an external one, so every later test has a tray. The server is started once and
 * seeded with three employees. Each test calls openWindow() to build fresh services and a
 * MainWindow over a stored session. init() sets a manual clock, and the tests move it to trigger
 * reminders and check-in rules. marks() counts attendance requests on the server, and
 * notificationShown() finds the balloon that Qt draws itself.
 */
#include "devserver.h"
#include "gui/navigation/navigator.h"
#include "gui/settings/settingsdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/theme/apptheme.h"
#include "gui/tray/trayicon.h"
#include "gui/widgets/messagebar.h"
#include "manualclock.h"
#include "screenroutes.h"
#include "screenshots.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "testtheme.h"
#include "workday/shiftreminders.h"
#include "workday/workdaykeys.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The working day every test runs on. Times on the manual clock are built from it.
const QDate day(2025, 3, 4);
const QString markPath = u"/api/mark_attendance.php"_s;

// The notification Qt draws itself where the desktop has no notification service.
QWidget *notificationShown()
{
    // Only visible top-level widgets of Qt's own balloon class count, so a closed notification is
    // not found.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QBalloonTip") && widget->isVisible())
            return widget;
    return nullptr;
}

QString notificationText()
{
    QWidget *balloon = notificationShown();
    QStringList texts;
    if (balloon)
        for (const QLabel *label : balloon->findChildren<QLabel *>())
            texts.append(label->text());
    // The texts of all labels in the balloon, joined by newlines. The result is empty when no
    // balloon is showing.
    return texts.join(u'\n');
}
} // namespace

// The tray on a real display (Xvfb) with a real tray host (trayer), against the reference
// server: first without a tray host, then with one.
class TrayTest : public QObject
{
    Q_OBJECT

private:
    DevServer m_server;
    // Started in startTheTrayHost() and killed in cleanupTestCase(), so it stays up for every test
    // that follows it.
    QProcess m_trayHost;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<TestServices> m_env;
    // Declared after m_env, but cleanup() resets it first, so the window is gone before the
    // services it was built from.
    std::unique_ptr<MainWindow> m_window;

    int marks()
    {
        int count = 0;
        for (const QJsonValue &request : m_server.requests())
            count += request[u"path"].toString() == markPath;
        return count;
    }

    void openWindow(const QString &employee)
    {
        m_server.reset();
        // Each window gets new services pointed at the same server, so settings and timings do not
        // carry over from the last test.
        m_env = std::make_unique<TestServices>(m_server.baseUrl());
        // A short lock delay after check-out keeps any lock that follows a check-out from slowing
        // the tests.
        m_env->timings.lockAfterCheckOut = 50ms;
        // Messages queue behind the start's own notice: each shown briefly.
        m_env->timings.messageTimeCap = 500ms;
        SettingsStore &settings = *m_env->settings;
        settings.writeString(SettingsKeys::employeeId, employee);
        settings.writeString(SettingsKeys::firstName, u"Alice"_s);
        settings.writeString(SettingsKeys::lastName, u"Moreau"_s);
        settings.writeString(SettingsKeys::sessionToken, u"token"_s);
        // A stored, active session whose expiry lies after the manual clock's time. This is why
        // the window opens on the calendar page and not the sign-in.
        settings.writeString(SettingsKeys::sessionExpiry, u"2025-03-05T08:00:00.000"_s);
        settings.writeBool(SettingsKeys::sessionActive, true);
        m_window = std::make_unique<MainWindow>(m_env->app());
        ScreenRoutes::install(m_window->navigator(), m_env->app());
        // As main() starts them: after the first screen's frame, which they would hold up.
        m_window->startTrayAndRemindersAfterFirstScreen();
        m_window->show();
        // The tray and reminders start only after the first screen, so right after show() they do
        // not exist yet.
        QVERIFY(!m_window->reminders());
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE(m_window->navigator().currentScreen()->objectName(), u"calendarPage"_s);
        QTRY_VERIFY(m_window->reminders());
    }

    // Closes the window the way the user does, inside a running event loop (only there does the
    // application tell that its last window closed, which main() ends Vorlane on).
    bool closingEndsVorlane()
    {
        // quitOnLastWindowClosed is off (see initTestCase), so this signal alone shows whether the
        // close counted as the last window closing.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // Both calls are queued with no delay and run in order once exec() starts: first the
        // close, then exit(), which ends this exec() and returns here.
        QTimer::singleShot(0, m_window.get(), [this] { m_window->close(); });
        // exit(), not quit(): that would close every window on its own.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        return !lastClosed.isEmpty();
    }

    // Dereferences the tray icon without a check, so it must only be used in tests that run while
    // a tray host is up.
    TrayIcon &tray() { return *m_window->trayIcon(); }
    QAction *action(const QString &name) { return tray().menu().findChild<QAction *>(name); }

private slots:
    void initTestCase()
    {
        applyTestTheme();
        // As main() has it.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        // Three employees are seeded so each test can sign in with its own.
        for (const QString &id : {u"2001"_s, u"2002"_s, u"2003"_s})
            QVERIFY(m_server.seedEmployees({QJsonObject{{"employee_id", id},
                                                        {"username", QString(u"alice"_s + id)},
                                                        {"password", "alice123"},
                                                        {"firstname", "Alice"},
                                                        {"lastname", "Moreau"}}}));
        // The first test needs a display with no tray. If a host is already running, the test case
        // stops here.
        QVERIFY2(!QSystemTrayIcon::isSystemTrayAvailable(), "a tray host runs already on this display");
    }

    // Each test starts at 08:55 on the test day. Moving the clock later is what makes reminders
    // and late check-ins occur.
    void init() { m_clock = std::make_unique<ManualClock>(QDateTime(day, QTime(8, 55))); }

    void cleanup()
    {
        m_window.reset();
        // Background work is given up to ten seconds to finish before the services object is
        // destroyed.
        if (m_env)
            QTRY_VERIFY_WITH_TIMEOUT(m_env->background.count() == 0, 10000);
        m_env.reset();
        m_clock.reset();
    }

    void withoutATrayHostARemindersRaisesTheWindowAndClosingQuits()
    {
        openWindow(u"2001"_s);
        // With no tray host, the window creates no tray icon.
        QVERIFY(!m_window->trayIcon());
        // Out of sight, a reminder brings the window back with the reminder in its message bar.
        m_window->hide();
        // 09:10 is after the 09:00 shift start named in the expected message, and there has been
        // no check-in.
        m_clock->set(QDateTime(day, QTime(9, 10)));
        const MessageBar &bar = *m_window->navigator().messageBar();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // check() runs on every poll, so the reminder is evaluated against the moved clock
                // each time the condition is tested.
                m_window->reminders()->check();
                return bar.text() == u"Your shift started at 09:00 and you have not checked in."_s;
            }(),
            10000);
        QVERIFY(m_window->isVisible());
        // Without a tray, closing the window counts as the last window closing, and the window
        // ends up hidden.
        QVERIFY(closingEndsVorlane());
        QVERIFY(!m_window->isVisible());
    }

    void startTheTrayHost()
    {
        const QString trayer = QStandardPaths::findExecutable(u"trayer"_s);
        QVERIFY2(!trayer.isEmpty(), "trayer is not installed (scripts/setup.sh installs it)");
        // The tray host's error output goes to the test's own, so its complaints show up in the
        // log.
        m_trayHost.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_trayHost.start(trayer, {u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s, u"--widthtype"_s,
                                  u"request"_s, u"--height"_s, u"32"_s, u"--SetDockType"_s, u"true"_s});
        QVERIFY(m_trayHost.waitForStarted());
        // The host can take time to claim the tray, so this polls for up to twenty seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);
    }

    void theIconShowsTheDayAndItsMenuChecksIn()
    {
        openWindow(u"2002"_s);
        QVERIFY(m_window->trayIcon());
        QSystemTrayIcon &icon = tray().systemTrayIcon();
        QVERIFY(icon.isVisible());
        // Docked in the tray host.
        QTRY_VERIFY_WITH_TIMEOUT(icon.geometry().isValid() && !icon.geometry().isEmpty(), 20000);
        QCOMPARE(icon.toolTip(), u"Vorlane\nNot checked in today"_s);
        QCOMPARE(action(u"trayTap"_s)->text(), u"Check In"_s);
        QVERIFY(action(u"trayTap"_s)->isEnabled());
        QVERIFY(!action(u"traySync"_s)->isVisible());

        // Check In, clicked in the menu, does what the page's button does.
        QMenu &menu = tray().menu();
        menu.popup(icon.geometry().bottomLeft());
        QTRY_VERIFY(menu.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // Repainting before the screen grab makes sure the menu is fully drawn in the image.
        menu.repaint();
        // Grabs the menu and the icon together, with 12 pixels of margin on every side.
        QVERIFY(saveScreenArea(menu.geometry().united(icon.geometry()).adjusted(-12, -12, 12, 12),
                               u"tray-menu.png"_s));
        // Clicks at the centre of the Check In item, the way a user would.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action(u"trayTap"_s)).center());
        QTRY_COMPARE(marks(), 1);
        // The clock has not moved since 08:55, so the time so far is 0 minutes.
        QTRY_COMPARE(icon.toolTip(), u"Vorlane\nChecked in since 08:55 · 0 min so far"_s);
        QCOMPARE(action(u"trayTap"_s)->text(), u"Check Out"_s);
        auto *checkIn = m_window->findChild<QPushButton *>(u"checkInButton"_s);
        QTRY_COMPARE(checkIn->text(), u"Checked In ✓"_s);

        // The same rules: within 30 minutes of that check-in the page's waiting dialog comes.
        m_clock->set(QDateTime(day, QTime(9, 5)));
        action(u"trayTap"_s)->trigger();
        QTRY_VERIFY(m_window->findChild<QWidget *>(u"timeOutDialog"_s));
        QCOMPARE(marks(), 1);
    }

    void closingKeepsVorlaneInTheTrayAndLateCheckInBringsItBack()
    {
        openWindow(u"2003"_s);
        // With a tray, closing the window does not count as the last window closing, so the app
        // keeps running.
        QVERIFY(!closingEndsVorlane());
        QVERIFY(!m_window->isVisible());
        // Said once, the first time.
        QTRY_VERIFY(notificationShown());
        QVERIFY2(notificationText().contains(u"keeps running in the tray"_s), qPrintable(notificationText()));
        // The stored flag is what keeps the notice to a single showing. The second close below is
        // expected to show no notification.
        QCOMPARE(m_env->settings->readBool(SettingsKeys::trayCloseNoticeShown), true);
        notificationShown()->close();
        m_window->bringToFront();
        QTRY_VERIFY(m_window->isVisible());
        m_window->close();
        QVERIFY(!m_window->isVisible());
        QVERIFY(!notificationShown());

        // Late: the reason is asked in the window, which comes to the front for it.
        m_clock->set(QDateTime(day, QTime(9, 20)));
        action(u"trayTap"_s)->trigger();
        QTRY_VERIFY(m_window->isVisible());
        QTRY_COMPARE(m_window->navigator().currentScreen()->objectName(), u"lateReasonScreen"_s);
        // No attendance is sent until the reason has been given.
        QCOMPARE(marks(), 0);

        // Support's facts are one menu item away, in the window.
        m_window->close();
        action(u"trayAbout"_s)->trigger();
        QTRY_VERIFY(m_window->isVisible());
        QTRY_VERIFY(m_window->findChild<QWidget *>(u"aboutDialog"_s));

        // Quit ends it for good.
        QSignalSpy quit(m_window.get(), &MainWindow::quitRequested);
        action(u"trayQuit"_s)->trigger();
        // Exactly one quit request, and the window is hidden. Ending the process itself is left to
        // whoever handles the signal.
        QCOMPARE(quit.size(), 1);
        QVERIFY(!m_window->isVisible());
    }

    void aReminderIsANotificationThatBringsTheWindow()
    {
        openWindow(u"2001"_s);
        m_window->hide();
        m_clock->set(QDateTime(day, QTime(9, 10)));
        // The spy is created after the clock moves, so only reminders that fall due from here on
        // are counted.
        QSignalSpy due(m_window->reminders(), &ShiftReminders::reminderDue);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                m_window->reminders()->check();
                return !due.isEmpty();
            }(),
            10000);
        QTRY_VERIFY(notificationShown());
        QCOMPARE(notificationText().contains(u"Your shift started at 09:00 and you have not checked in."_s),
                 true);
        QWidget *balloon = notificationShown();
        const QRect icon = tray().systemTrayIcon().geometry();
        QVERIFY(
            saveScreenArea(balloon->geometry().united(icon).adjusted(-12, -12, 12, 12), u"reminder.png"_s));
        // Emitting the signal by hand stands in for the user clicking the balloon.
        emit tray().systemTrayIcon().messageClicked();
        QTRY_VERIFY(m_window->isVisible());
        QCOMPARE(m_window->navigator().currentScreen()->objectName(), u"calendarPage"_s);
    }

    // The start probe ends the app even when its window would rather stay in the tray.
    void firstScreenProbeEndsTheApp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("--minimized stays in the tray")
            << QStringList{u"--minimized"_s}
            << u"first screen opened out of sight: loginPage (window hidden)"_s;
        QTest::newRow("shown") << QStringList{} << u"first screen painted: loginPage"_s;
    }

    void firstScreenProbeEndsTheApp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        // Config, settings and data all go to a temporary directory that is removed when the test
        // ends.
        QTemporaryDir dir;
        QFile config(dir.filePath(u"vorlane.conf"_s));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(u"[vorlane]\nserver_base_url=%1\n"_s.arg(m_server.baseUrl()).toUtf8());
        config.close();
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VORLANE_EXIT_AFTER_FIRST_SCREEN"_s, u"1"_s);
        // XDG_CONFIG_HOME points inside the temporary directory, so the launched app reads no
        // configuration from the user's home.
        environment.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"xdg"_s));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        // Starts the built application as a separate process, with each row's own arguments in
        // front of the paths.
        app.start(QStringLiteral(VORLANE_APP_PATH),
                  arguments + QStringList{u"--config"_s, config.fileName(), u"--settings-file"_s,
                                          dir.filePath(u"settings.ini"_s), u"--data-dir"_s,
                                          dir.filePath(u"data"_s)});
        // Waits up to a minute. If the probe did not end the app, this fails instead of hanging.
        QVERIFY(app.waitForFinished(60000));
        const QString output = QString::fromUtf8(app.readAll());
        // A non-zero exit prints the app's combined output as the failure message.
        QVERIFY2(app.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(said), qPrintable(output));
    }

    void cleanupTestCase()
    {
        // Kills the tray host and waits for it, so it does not outlive the test run.
        m_trayHost.kill();
        m_trayHost.waitForFinished();
    }
};

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
