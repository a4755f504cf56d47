#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "core/appconfig.h"
#include "core/backgroundwork.h"
#include "core/connectivityservice.h"
#include "core/deviceidentity.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/statuscolors.h"
#include "core/timings.h"
#include "firstscreenprobe.h"
#include "gui/shell/myapp.h"
#include "gui/shell/navigator.h"
#include "gui/shell/taskboardloader.h"
#include "gui/theme/apptheme.h"
#include "signin/appservices.h"
#include "signin/offlineloginqueue.h"
#include "signin/session.h"
#include "startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <memory>

namespace {
constexpr int missingConfigNoticeMs = 12000;
// The longest a closing app waits for pending work: an IP look-up and a record's time limit.
constexpr std::chrono::milliseconds pendingWorkLimit{15000};
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorlane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORLANE_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorlane"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QCommandLineParser parser;
    const Startup::Options options = Startup::parseCommandLine(parser, application);

    const DeviceIdentity device;
    Startup::registerDeviceIdentity(device);
    const QString dataDir = Startup::registerDataFolder(options.dataDir);
    const auto settings = options.settingsFile.isEmpty()
                              ? std::make_unique<SettingsStore>()
                              : std::make_unique<SettingsStore>(options.settingsFile);
    Startup::registerSettingsStore(*settings);

    if (!Startup::checkSqliteDriver())
        return 1;

    // Every service of the process, built once and handed down.
    const AppConfig config = Startup::loadConfiguration(options.configFile);
    const Timings timings;
    HttpClient http(timings);
    SystemConnectivityService connectivity;
    BackgroundWork background;
    AttendanceDatabase database(dataDir);
    Reachability reachability(connectivity, http, config.serverBaseUrl());
    Session session(*settings);
    OfflineLoginQueue offlineLogins(*settings);
    NetworkAwareAttendanceManager attendance(*settings, http, config.serverBaseUrl(), reachability, database,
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
                         .dataDir = dataDir};

    AppTheme::apply(application);
    // Before the window, so that it outlives every task board screen.
    TaskBoardLoader taskBoard(TaskBoardLoader::besideProgram(), config.taskBoardUrl(), dataDir);
    MyApp window(services);
    taskBoard.attachTo(window.navigator());
    if (const QStringList missing = config.missingKeys(); !missing.isEmpty())
        window.navigator().showMessage(u"Configuration incomplete: " + missing.join(QStringLiteral(", ")) +
                                           u" not set. Features that need them will not work.",
                                       QColor::fromRgba(StatusColors::partialSuccess), missingConfigNoticeMs);

    const QString probe = qEnvironmentVariable("VORLANE_EXIT_AFTER_FIRST_SCREEN");
    if (!probe.isEmpty())
        new FirstScreenProbe(window.navigator(), window, probe == u"1" ? QString() : probe);

    // Closing the window lets work that must not be lost (a sign-in log record) finish first.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application,
                     [&background] { background.whenDone(pendingWorkLimit, &QCoreApplication::quit); });

    window.show();
    return application.exec();
}
