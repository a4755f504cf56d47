#include "startup.h"

#include "core/appconfig.h"
#include "core/deviceidentity.h"
#include "core/diagnostics.h"
#include "core/settingsstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QStandardPaths>

namespace Startup {

Options parseCommandLine(QCommandLineParser &parser, const QCoreApplication &application)
{
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Read the configuration from FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption settings(QStringLiteral("settings-file"),
                                      QStringLiteral("Keep the settings in the INI file FILE."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep attendance.db in the folder DIR."),
                                     QStringLiteral("DIR"));
    parser.setApplicationDescription(QStringLiteral("Vorlane: employee attendance"));
    parser.addOptions({config, settings, dataDir});
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
    return {parser.value(config), parser.value(settings), parser.value(dataDir)};
}

void registerDeviceIdentity(const DeviceIdentity &device)
{
    if (device.computerName().isEmpty())
        Diagnostics::print(QStringLiteral(
            "Failed to register device information service: the computer name is not available"));
}

QString registerDataFolder(const QString &requested)
{
    // The local, non-roaming folder (%LOCALAPPDATA% on Windows): roaming folders are often
    // redirected to a network share, where SQLite's WAL mode does not work.
    const QString dir = requested.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                            : requested;
    if (dir.isEmpty() || !QDir().mkpath(dir))
        Diagnostics::print(
            u"Failed to register application directories service: cannot create the data folder " + dir);
    return QDir(dir).absolutePath();
}

void registerSettingsStore(const SettingsStore &settings)
{
    const QString problem = settings.problem();
    if (!problem.isEmpty())
        Diagnostics::print(u"Failed to register settings store: " + problem + u" (" + settings.location() +
                           u')');
}

AppConfig loadConfiguration(const QString &configFile)
{
    const AppConfig config =
        AppConfig::load({.explicitFile = configFile,
                         .userConfigDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                         .executableDir = QCoreApplication::applicationDirPath()},
                        QProcessEnvironment::systemEnvironment());
    if (!config.fileProblem().isEmpty())
        Diagnostics::print(u"Configuration: " + config.fileProblem());
    for (const QString &key : config.missingKeys())
        Diagnostics::print(config.missingMessage(key));
    return config;
}

bool checkSqliteDriver()
{
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return true;
    const QString message = QStringLiteral(
        "Vorlane cannot start: Qt's SQLite driver (QSQLITE) is not installed, so check-ins cannot be "
        "stored. Install the Qt 6 SQLite plugin (Debian: libqt6sql6-sqlite) and start Vorlane again.");
    Diagnostics::print(message);
    QMessageBox::critical(nullptr, QStringLiteral("Vorlane"), message);
    return false;
}

} // namespace Startup
