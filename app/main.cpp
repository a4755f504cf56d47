#include "appconfig.h"
#include "appservices.h"
#include "attendancedatabase.h"
#include "connectivityservice.h"
#include "deviceidentity.h"
#include "firstscreenprobe.h"
#include "httpclient.h"
#include "pendingwork.h"
#include "settingsstore.h"
#include "shell/myapp.h"
#include "shell/navigator.h"
#include "startup.h"
#include "theme/apptheme.h"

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
    const Startup::Options options = Startup::parseCommandLine(parser);

    const DeviceIdentity device;
    Startup::registerDeviceIdentity(device);
    const QString dataDir = Startup::registerDataFolder(options.dataDir);
    const auto settings = options.settingsFile.isEmpty()
                              ? std::make_unique<SettingsStore>()
                              : std::make_unique<SettingsStore>(options.settingsFile);
    Startup::registerSettingsStore(*settings);

    if (!Startup::checkSqliteDriver())
        return 1;
    AttendanceDatabase::setDataDirectory(dataDir);

    const AppConfig config = Startup::loadConfiguration(options.configFile);
    HttpClient http;
    SystemConnectivityService connectivity;
    AppServices services{*settings, config, http, connectivity, device, dataDir};

    AppTheme::apply(application);
    MyApp window(services);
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
                     [] { PendingWork::instance().whenDone(pendingWorkLimit, &QCoreApplication::quit); });

    window.show();
    return application.exec();
}
