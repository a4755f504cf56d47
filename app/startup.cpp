/*
 * Helpers that main calls in order while starting: parsing the command line, creating the data
 * folder, deferring to a running instance, opening the support log, loading the configuration and
 * checking the device, settings, SQLite driver and network module. Most checks only report through
 * Diagnostics::print and let the start go on. parseCommandLine can end the process itself, and
 * deferToRunningInstance and checkSqliteDriver give main reasons to return. openSupportLog routes
 * every later Diagnostics line into the log file, so that file must outlive the sink it installs.
 */
#include "startup.h"

#include "core/appconfig.h"
#include "core/deviceidentity.h"
#include "core/diagnostics.h"
#include "core/networkmodule.h"
#include "core/owneronlyfiles.h"
#include "core/rotatinglogfile.h"
#include "core/settingsstore.h"
#include "singleinstance.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QStandardPaths>

namespace Startup {

namespace {
// Gathers the places AppConfig::load is given; description() passes an empty file so that only the
// fixed folders are shown.
AppConfig::Locations configLocations(const QString &configFile)
{
    return {.explicitFile = configFile,
            .userConfigDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
            .executableDir = QCoreApplication::applicationDirPath()};
}

// The local, non-roaming folder (%LOCALAPPDATA% on Windows): roaming folders are often
// redirected to a network share, where SQLite's WAL mode does not work.
QString defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// What --help says beyond the options: where the configuration, the data and the log are.
QString description()
{
    // One environment variable name per configuration key, later joined one per indented line.
    QStringList variables;
    for (const QString &key : AppConfig::allKeys())
        variables.append(AppConfig::environmentName(key));
    const AppConfig::Locations places = configLocations({});
    // The sizes come from the log's own constants. defaultMaxBytes is divided by 1024*1024 in
    // whole numbers, so 5242880 bytes shows as 5 MB, and anything below one MiB shows as 0.
    return u"Vorlane: employee attendance\n\n"
           u"Configuration: the group [vorlane] of the first file found of\n  --config FILE\n  "
           u"$VORLANE_CONFIG\n  " +
           QDir(places.userConfigDir).filePath(AppConfig::fileName) + u"\n  " +
           QDir(places.executableDir).filePath(AppConfig::fileName) +
           u"\nEach value can also be set by an environment variable, which wins over the file:\n  " +
           variables.join(QStringLiteral("\n  ")) + u"\n\nData folder (attendance.db and the log file " +
           RotatingLogFile::fileName + u", " +
           QString::number(RotatingLogFile::defaultMaxBytes / (1024 * 1024)) + u" MB each, " +
           QString::number(RotatingLogFile::defaultFileCount) + u" files kept): --data-dir DIR, else\n  " +
           defaultDataFolder();
}
} // namespace

// On Unix other than macOS, a window system is assumed only when a platform plugin, an X11 display
// or a Wayland display is named in the environment. Elsewhere it is always taken as present. main
// uses false to put off the QApplication until a later start has had its chance to defer.
bool windowSystemAtHand()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Drops the options QApplication takes for itself, so that QCommandLineParser does not reject them
// as unknown. Those in withValue also drop the argument after them.
QStringList withoutToolkitOptions(const QStringList &arguments)
{
    static const QStringList withValue{
        "platform",     "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowtitle", "qwindowicon",        "session",       "style",  "stylesheet",
        "display",      "geometry",           "title"};
    static const QStringList flags{"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        QString name = argument;
        // Any number of leading dashes is stripped, so -style and --style match alike.
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        // The first argument is the program itself and is always kept.
        const bool isOption = i > 0 && argument.startsWith(u'-');
        if (isOption && withValue.contains(name)) {
            // Example: [app, -style, fusion, --minimized] gives [app, --minimized]. A withValue
            // option as the last argument only pushes i past the end, and the loop stops.
            ++i; // and its value
            continue;
        }
        // Plain arguments and unknown options are kept, so that the parser judges them.
        if (!isOption || !flags.contains(name))
            kept.append(argument);
    }
    return kept;
}

// Parses first without an application object, because main decides about making one only
// afterwards. Only help, version or a parse error create a temporary one, and process() then
// prints and ends the process.
Options parseCommandLine(int &argc, char **argv)
{
    QCommandLineParser parser;
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Read the configuration from FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption settings(QStringLiteral("settings-file"),
                                      QStringLiteral("Keep the settings in the INI file FILE."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep attendance.db and the log file in the folder DIR."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption minimized(
        QStringLiteral("minimized"),
        QStringLiteral("Start in the tray (minimized where the desktop has none); reminders still come."));
    parser.addOptions({config, settings, dataDir, minimized});
    parser.addHelpOption();
    parser.addVersionOption();
    QStringList arguments;
    // argv is decoded with the local 8-bit encoding, as the system passed it.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool parsed = parser.parse(withoutToolkitOptions(arguments));
    if (!parsed || parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
        parser.isSet(QStringLiteral("version"))) {
        // Printing help, the version or the error needs an application object; it exits.
        const QCoreApplication printer(argc, argv);
        // Built only here, because description() asks for the executable's folder, which needs the
        // application object.
        parser.setApplicationDescription(description());
        // The same arguments, with the toolkit options dropped again, so the same outcome repeats.
        // In all three cases process() prints and exits, so the return below follows only a clean
        // parse.
        parser.process(withoutToolkitOptions(printer.arguments()));
    }
    // Options that were not given come back as empty strings, and minimized as false.
    return {parser.value(config), parser.value(settings), parser.value(dataDir), parser.isSet(minimized)};
}

// Returns the path options given, as absolute paths, leaving out empty ones. For example,
// configFile "conf.ini" read in /tmp gives "--config", "/tmp/conf.ini", which no longer depends on
// the working directory.
QStringList Options::fileOptions() const
{
    QStringList options;
    const auto add = [&options](const QString &name, const QString &path) {
        if (!path.isEmpty())
            options << name << QFileInfo(path).absoluteFilePath();
    };
    add(QStringLiteral("--config"), configFile);
    add(QStringLiteral("--settings-file"), settingsFile);
    add(QStringLiteral("--data-dir"), dataDir);
    return options;
}

std::optional<int> deferToRunningInstance(SingleInstance &instance)
{
    // The wait is pendingWorkLimit plus slack, the same limit main grants an ending run for its
    // pending work, so a closing instance can finish and free the lock. nullopt means this process
    // goes on as the first.
    switch (instance.claim(pendingWorkLimit + lockWaitSlack)) {
    case SingleInstance::Claim::First:
        return std::nullopt;
    case SingleInstance::Claim::Activated:
        Diagnostics::print(QStringLiteral("Vorlane is already running: brought its window to the front"));
        return 0;
    case SingleInstance::Claim::Busy:
        Diagnostics::print(u"Vorlane is already running (" + instance.lockPath() +
                           u") but does not answer; not starting a second one");
        return 1;
    }
    // Reached only for a value outside the three claims, and answered like Busy.
    return 1;
}

void checkDeviceIdentity(const DeviceIdentity &device)
{
    // Only reported: an empty computer name does not stop the start.
    if (device.computerName().isEmpty())
        Diagnostics::print(QStringLiteral(
            "Failed to register device information service: the computer name is not available"));
}

QString createDataFolder(const QString &requested)
{
    // An empty request takes the default folder. If that is empty too, QDir of an empty path is
    // the current folder, so the working directory is returned. A failed mkpath is only logged.
    const QString dir = requested.isEmpty() ? defaultDataFolder() : requested;
    if (dir.isEmpty() || !QDir().mkpath(dir))
        Diagnostics::print(
            u"Failed to register application directories service: cannot create the data folder " + dir);
    return QDir(dir).absolutePath();
}

void checkSettingsStore(const SettingsStore &settings)
{
    // An empty problem means the store is usable. Otherwise the problem and the file's location
    // are logged, and the start goes on.
    const QString problem = settings.problem();
    if (!problem.isEmpty())
        Diagnostics::print(u"Failed to register settings store: " + problem + u" (" + settings.location() +
                           u')');
}

AppConfig loadConfiguration(const QString &configFile)
{
    // Environment values are read from the system environment at call time. Each missing key and
    // each warning is logged on its own line, and the configuration is returned even when
    // incomplete.
    const AppConfig config =
        AppConfig::load(configLocations(configFile), QProcessEnvironment::systemEnvironment());
    if (!config.fileProblem().isEmpty())
        Diagnostics::print(u"Configuration: " + config.fileProblem());
    for (const QString &key : config.missingKeys())
        Diagnostics::print(config.missingMessage(key));
    for (const QString &warning : config.warnings())
        Diagnostics::print(warning);
    return config;
}

// The sink captures log by reference, so log must live until the sink is cleared; main does this
// with a scope guard that sets an empty sink.
void openSupportLog(RotatingLogFile &log)
{
    // When the file cannot be opened, no sink is installed, and the failure is printed without
    // one.
    if (!log.open()) {
        Diagnostics::print(u"Cannot open the log file " + log.path() + u": " + log.errorString());
        return;
    }
    Diagnostics::setSink([&log](const QString &line) { log.write(line); });
    // Printed after the sink is set, so this is the first line the run writes to the file.
    Diagnostics::print(u"Vorlane " + QCoreApplication::applicationVersion() + u" started; log file: " +
                       log.path());
}

// lastLine is the last line before this run's own start line, since main reads it before
// openSupportLog. It is empty when the log was empty.
void reportUnclosedRun(const QString &lockPath, const QString &lastLine)
{
    // The stamp as it stands in the log, so that support finds the line by it.
    const bool stamped = RotatingLogFile::stampOf(lastLine).has_value();
    // section(u' ', 0, 0) keeps the text before the first space: a line "X rest" yields "X". A
    // line without a stamp gives the other wording.
    Diagnostics::print(u"The previous run ended without closing (it left its lock " + lockPath +
                       u" behind); " +
                       (stamped ? u"the last line it wrote to the log is from " + lastLine.section(u' ', 0, 0)
                                : QStringLiteral("it wrote no line to the log")));
}

void tightenPrivateFiles(const QString &dataDir, const SettingsStore &settings, bool defaultSettingsStore)
{
    // The data folder with its entries and the settings file with its companions are tightened in
    // one call, and only the paths actually changed are logged.
    QStringList paths = OwnerOnlyFiles::folderAndEntries(dataDir);
    const QFileInfo settingsFile(settings.location());
    paths += OwnerOnlyFiles::fileAndCompanions(settingsFile.absoluteFilePath());
    // A folder named with --settings-file is the user's choice; the default one is ours.
    if (defaultSettingsStore)
        paths.append(settingsFile.absolutePath());
    const QStringList changed = OwnerOnlyFiles::tighten(paths);
    if (!changed.isEmpty())
        Diagnostics::print(u"Made readable by this user only (other users could read them): " +
                           changed.join(QStringLiteral(", ")));
}

bool checkSqliteDriver()
{
    // Unlike the other checks, a false result here ends the start, because main returns 1.
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return true;
    const QString message = QStringLiteral(
        "Vorlane cannot start: Qt's SQLite driver (QSQLITE) is not installed, so check-ins cannot be "
        "stored. Install the Qt 6 SQLite plugin (Debian: libqt6sql6-sqlite) and start Vorlane again.");
    Diagnostics::print(message);
    // A null parent, because no window exists yet. The message also went to the log just before.
    QMessageBox::critical(nullptr, QStringLiteral("Vorlane"), message);
    return false;
}

void checkNetworkModule(const NetworkModule &network)
{
    // Checks only that a file exists at the path, not that it loads. Either way the path is
    // logged, with the module's notice when the file is absent.
    if (QFileInfo::exists(network.path()))
        Diagnostics::print(u"Network module: " + network.path());
    else
        Diagnostics::print(u"Network module not found: " + network.path() + u"; " + network.notice());
}

} // namespace Startup
