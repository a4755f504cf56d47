#include "account/accountstore.h"
#include "account/appservices.h"
#include "attendance/attendanceapi.h"
#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "calendar/calendarapi.h"
#include "core/appconfig.h"
#include "core/backgroundwork.h"
#include "core/connectivityservice.h"
#include "core/deviceidentity.h"
#include "core/diagnostics.h"
#include "core/httpclient.h"
#include "core/networkmodule.h"
#include "core/owneronlyfiles.h"
#include "core/rotatinglogfile.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "firstscreenprobe.h"
#include "fontconfigwarmup.h"
#include "gui/navigation/navigator.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/taskboardloader.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/scrollareaaccessible.h"
#include "late/aiverdictapi.h"
#include "leave/leaveapi.h"
#include "screenroutes.h"
#include "signin/offlineloginqueue.h"
#include "signin/session.h"
#include "signin/signinapi.h"
#include "singleinstance.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QScopeGuard>
#include <memory>
#include <utility>

int main(int argc, char *argv[])
{
    // Before anything creates a file or starts a thread.
    OwnerOnlyFiles::restrictNewFiles();
    QCoreApplication::setApplicationName(QStringLiteral("Vorlane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORLANE_VERSION));

    // --help and --version need no display, nor does a start that only brings the running
    // window to the front where no window system is at hand.
    const Startup::Options options = Startup::parseCommandLine(argc, argv);
    const QString dataDir = Startup::createDataFolder(options.dataDir);
    const auto instance = std::make_unique<SingleInstance>(dataDir);
    // No thread before the application object: the first thread that reaches Qt becomes its
    // main thread, and the application object must be made on that one.
    std::unique_ptr<QApplication> application;
    if (Startup::windowSystemAtHand())
        application = std::make_unique<QApplication>(argc, argv);
    if (!instance->tryLock()) {
        if (const std::optional<int> exitCode = Startup::deferToRunningInstance(*instance))
            return *exitCode;
    }

    RotatingLogFile log(QDir(dataDir).filePath(RotatingLogFile::fileName));
    const QStringList lastLineBefore = log.lastLines(1);
    Startup::openSupportLog(log);
    const auto closeLog = qScopeGuard([] { Diagnostics::setSink({}); });
    if (instance->tookOverStaleLock())
        Startup::reportUnclosedRun(instance->lockPath(), lastLineBefore.value(0));

    if (!application)
        application = std::make_unique<QApplication>(argc, argv);
    // Not before the application object: Qt takes the first thread that reaches it for its main
    // thread (this one never does, but no thread starts earlier).
    FontconfigWarmUp fonts;
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorlane"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VORLANE_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vorlane.svg")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const DeviceIdentity device;
    Startup::checkDeviceIdentity(device);
    const auto settings = options.settingsFile.isEmpty()
                              ? std::make_unique<SettingsStore>()
                              : std::make_unique<SettingsStore>(options.settingsFile);
    Startup::checkSettingsStore(*settings);
    Startup::tightenPrivateFiles(dataDir, *settings, options.settingsFile.isEmpty());

    if (!Startup::checkSqliteDriver())
        return 1;

    // Every service of the process, built once and handed down.
    const AppConfig config = Startup::loadConfiguration(options.configFile);
    const Timings timings;
    // Loaded by the first request or connection check, after the first screen; requests go the
    // way the system's proxy settings say.
    NetworkModule network(NetworkModule::defaultPath());
    Startup::checkNetworkModule(network);
    HttpClient http(network, timings);
    SystemConnectivityService connectivity(network);
    http.setConnectivity(&connectivity);
    BackgroundWork background;
    AttendanceDatabase database(dataDir);
    const AttendanceApi attendanceApi(http, config.serverBaseUrl());
    Reachability reachability(connectivity, attendanceApi,
                              config.missingNotice({AppConfig::serverBaseUrlKey}));
    Session session(*settings);
    OfflineLoginQueue offlineLogins(*settings);
    AccountStore accounts(*settings, config.serverBaseUrl());
    const SigninApi signinApi(http, config.serverBaseUrl());
    const CalendarApi calendarApi(http, config.serverBaseUrl());
    const LeaveApi leaveApi(http, config.serverBaseUrl());
    const AiVerdictApi aiVerdictApi(http, config.aiServiceUrl(), config.aiServiceKey());
    NetworkAwareAttendanceManager attendance(*settings, accounts, http, attendanceApi, reachability, database,
                                             background, timings);
    AppServices services{.settings = *settings,
                         .config = config,
                         .timings = timings,
                         .http = http,
                         .connectivity = connectivity,
                         .device = device,
                         .background = background,
                         .database = database,
                         .reachability = reachability,
                         .session = session,
                         .offlineLogins = offlineLogins,
                         .attendance = attendance,
                         .accounts = accounts,
                         .signinApi = signinApi,
                         .attendanceApi = attendanceApi,
                         .calendarApi = calendarApi,
                         .leaveApi = leaveApi,
                         .aiVerdictApi = aiVerdictApi,
                         .dataDir = dataDir,
                         .startOptions = options.fileOptions()};

    AppTheme::applyChosen(*application, *settings);
    ScrollAreaAccessible::install();
    // Before the window, so that it outlives every task board screen.
    TaskBoardLoader taskBoard(TaskBoardLoader::defaultPath(), config.taskBoardUrl(), dataDir);
    taskBoard.setProxySignIn(http.proxySignIn());
    MainWindow window(services);
    ScreenRoutes::install(window.navigator(), services);
    taskBoard.attachTo(window.navigator(), accounts);
    window.startTrayAndRemindersAfterFirstScreen();

    const QString probe = qEnvironmentVariable("VORLANE_EXIT_AFTER_FIRST_SCREEN");
    if (!probe.isEmpty())
        new FirstScreenProbe(window.navigator(), window, probe == u"1" ? QString() : probe);

    instance->listen([&window] { window.bringToFront(); });

    // Ending lets work that must not be lost (a sign-in log record) finish first. It ends when
    // the window closes (unless the tray keeps Vorlane) or on "Quit Vorlane".
    QApplication::setQuitOnLastWindowClosed(false);
    bool ending = false;
    const auto end = [&ending, &background, &instance] {
        if (std::exchange(ending, true))
            return;
        instance->stopListening();
        background.whenDone(Startup::pendingWorkLimit, &QCoreApplication::quit);
    };
    QObject::connect(application.get(), &QGuiApplication::lastWindowClosed, application.get(), end);
    QObject::connect(&window, &MainWindow::quitRequested, application.get(), end);

    fonts.finish(); // the window measures its first text once shown
    if (options.minimized)
        window.showInBackground();
    else
        window.show();
    return QApplication::exec();
}
