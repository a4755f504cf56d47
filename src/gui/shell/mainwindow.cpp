/*
 * Shell window around the Navigator. The constructor sizes and centres the window, pushes the
 * splash screen, hooks up the proxy sign-in prompt and reports missing configuration. After the
 * first real screen is painted, startTrayAndReminders creates the shift reminders and, on desktops
 * with a tray, the tray state and icon. It wires their signals to bringToFront, the Settings and
 * About dialogs and quit. With a tray, an application-wide event filter turns a close of this
 * window into hiding, unless quit() set m_quitting first.
 */
#include "gui/shell/mainwindow.h"

#include "account/appservices.h"
#include "attendance/syncnotification.h"
#include "calendar/calendarshiftplan.h"
#include "core/appconfig.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "gui/about/aboutdialog.h"
#include "gui/attendance/syncnotificationview.h"
#include "gui/navigation/navigator.h"
#include "gui/proxy/proxysignindialog.h"
#include "gui/settings/settingsdialog.h"
#include "gui/splash/splashscreen.h"
#include "gui/theme/apptheme.h"
#include "gui/tray/trayicon.h"
#include "gui/widgets/afterfirstpaint.h"
#include "workday/desktoppreferences.h"
#include "workday/shiftreminders.h"
#include "workday/traystate.h"
#include "workday/workday.h"
#include "workday/workdaykeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {
constexpr QSize preferredSize{1100, 760};
// Room for the window frame and the task bar's neighbours around the first size.
constexpr QSize frameAllowance{24, 64};
// Milliseconds the missing-configuration bar stays up.
constexpr int missingConfigNoticeMs = 12000;
} // namespace

MainWindow::MainWindow(AppServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_navigator(new Navigator(services, this))
{
    setWindowTitle(QStringLiteral("Vorlane"));
    setObjectName(QStringLiteral("myApp"));
    setMinimumSize(smallestSize);
    // Without a screen, the window takes the preferred size uncentred.
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        resize(firstSize(available.size()));
        // Centres the already-resized window: the free area's centre minus the window's own centre
        // offset.
        move(available.center() - rect().center());
    } else {
        resize(preferredSize);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->push(
        new SplashScreen(services.settings, services.accounts, services.session, *m_navigator, m_navigator));
    ProxySignInDialog::showOnRequest(services.http.proxySignIn(), this);
    // Shown over the splash at once. missingNotice words the list that missingKeys returned.
    if (const QStringList missing = services.config.missingKeys(); !missing.isEmpty())
        m_navigator->showMessage(u"Configuration incomplete: " + services.config.missingNotice(missing) +
                                     u" Until then, features that need the missing values will not work.",
                                 AppTheme::current().severity(Severity::PartialSuccess),
                                 missingConfigNoticeMs);
}

MainWindow::~MainWindow()
{
    // Undoes the application-wide filter that startTrayAndReminders installs when there is a tray.
    qApp->removeEventFilter(this);
}

QSize MainWindow::firstSize(const QSize &available)
{
    // Caps at 1100x760, then at the free area less the frame allowance, then raises to
    // smallestSize. E.g. 1920x1040 gives 1100x760. A free area of 300x300 gives 276x236 after the
    // cap, then 360x360.
    return preferredSize.boundedTo(available - frameAllowance).expandedTo(smallestSize);
}

void MainWindow::startTrayAndReminders()
{
    Workday &workday = m_navigator->workday();
    // A late reason or the early check-out dialog: the employee must see it, wherever the tap
    // came from.
    connect(&workday, &Workday::windowNeeded, this, &MainWindow::bringToFront);
    // Owned here because ShiftReminders is handed a reference to it, so it must outlive the
    // reminders.
    m_planSource = std::make_unique<CalendarShiftPlan>(m_services.attendanceApi, m_services.calendarApi);
    m_reminders = new ShiftReminders(m_services.settings, m_services.accounts, m_services.background,
                                     *m_planSource, m_services.timings.desktopTick, this);
    connect(m_reminders, &ShiftReminders::reminderDue, this, &MainWindow::remind);

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // Tray state and icon exist only where a tray is available, so m_tray stays null otherwise
        // and every tray path checks it.
        m_trayState = new TrayState(m_services, workday, this);
        m_tray = new TrayIcon(*m_trayState, this);
        connect(m_tray, &TrayIcon::openRequested, this, &MainWindow::bringToFront);
        connect(m_tray, &TrayIcon::notificationClicked, this, &MainWindow::bringToFront);
        connect(m_tray, &TrayIcon::settingsRequested, this, &MainWindow::openSettings);
        connect(m_tray, &TrayIcon::aboutRequested, this, &MainWindow::openAbout);
        connect(m_tray, &TrayIcon::quitRequested, this, &MainWindow::quit);
        // Signing in, out or locking changes what the tray offers.
        connect(m_navigator, &Navigator::screenChanged, m_trayState, &TrayState::refresh);
        connect(&workday, &Workday::messageRequested, this,
                [this](const QString &text) { tellOutOfSight(text); });
        connect(&workday, &Workday::recorded, this, [this](const AttendanceResult &result) {
            tellOutOfSight(SyncNotification::forResult(result).text);
        });
        // A finished sync goes to the tray while the window is hidden or minimized, and into the
        // window otherwise.
        connect(m_trayState, &TrayState::syncFinished, this, [this](const AttendanceResult &result) {
            if (isOutOfSight())
                m_tray->notify(SyncNotification::forResult(result).text);
            else
                SyncNotificationView::show(m_navigator, result);
        });
        // Ahead of every other watcher of the window: closing into the tray is no close.
        qApp->installEventFilter(this);
        // The tray state starts before the icon is shown, so the icon appears with current state.
        m_trayState->start();
        m_tray->show();
    }
    // Reminders start whether or not there is a tray. remind() falls back on the window when there
    // is no tray.
    m_reminders->start();
}

void MainWindow::startTrayAndRemindersAfterFirstScreen()
{
    // The first screen past the splash; should it go unpainted (the lock screen replaced by the
    // calendar page), the next one.
    auto *waiting = new QObject(this);
    connect(m_navigator, &Navigator::screenChanged, waiting, [this, waiting](QWidget *screen) {
        // The splash is skipped. Only a screen after it counts as first.
        if (qobject_cast<SplashScreen *>(screen))
            return;
        AfterFirstPaint::run(*screen, [this, waiting = QPointer<QObject>(waiting)] {
            if (!waiting)
                return;
            delete waiting;
            startTrayAndReminders();
        });
    });
}

void MainWindow::showInBackground()
{
    // Starts the splash's work even though the window is not shown.
    if (auto *splash = qobject_cast<SplashScreen *>(m_navigator->currentScreen()))
        splash->start();
    // The tray icon itself may come a moment later.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        showMinimized();
}

void MainWindow::bringToFront()
{
    // Clears only the minimized bit and adds active, so a maximized window stays maximized.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::quit()
{
    // Set before close() so closeToTray lets the close through instead of hiding into the tray.
    m_quitting = true;
    close();
    emit quitRequested();
}

void MainWindow::openSettings()
{
    bringToFront();
    SettingsDialog *dialog = SettingsDialog::openOn(m_services, this);
    // UniqueConnection because openOn may hand back the dialog already open, which would otherwise
    // get a second connection on each request.
    connect(dialog, &SettingsDialog::contrastChanged, m_navigator, &Navigator::rebuildTopScreen,
            Qt::UniqueConnection);
}

void MainWindow::openAbout()
{
    bringToFront();
    AboutDialog::open(m_services, this);
}

bool MainWindow::isOutOfSight() const
{
    return !isVisible() || isMinimized();
}

void MainWindow::tellOutOfSight(const QString &text)
{
    if (m_tray && isOutOfSight())
        m_tray->notify(text);
}

void MainWindow::remind(const Reminder &reminder)
{
    // The tray balloon is used only where the tray can show messages. Otherwise the window comes
    // forward with the reminder in its message bar, with the alarm icon, for reminderMessageMs.
    if (m_tray && QSystemTrayIcon::supportsMessages()) {
        m_tray->notify(reminder.text);
        return;
    }
    bringToFront();
    m_navigator->showMessage(reminder.text, AppTheme::current().severity(Severity::PartialSuccess),
                             reminderMessageMs, QStringLiteral("alarm"));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only this window's own close is intercepted. Ignoring and consuming it keeps the window's
    // close handling from running, so Vorlane goes on in the tray.
    if (watched == this && event->type() == QEvent::Close && closeToTray()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::closeToTray()
{
    SettingsStore &settings = m_services.settings;
    // A normal close happens when quitting, without a tray icon, when the tray has since gone
    // away, or when the employee chose not to keep running in the tray.
    if (m_quitting || !m_tray || !QSystemTrayIcon::isSystemTrayAvailable() ||
        !DesktopPreferences::read(settings).keepRunningInTray)
        return false;
    hide();
    // The explanation is given once per settings store. The flag is written right after the first
    // notice.
    if (!settings.readBool(SettingsKeys::trayCloseNoticeShown).value_or(false)) {
        m_tray->notify(QStringLiteral("Vorlane keeps running in the tray, with your reminders. "
                                      "To end it, choose Quit Vorlane in its menu."));
        settings.writeBool(SettingsKeys::trayCloseNoticeShown, true);
    }
    return true;
}
