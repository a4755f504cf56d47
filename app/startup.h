#pragma once

#include <QString>

class AppConfig;
class QCommandLineParser;
class QCoreApplication;
class SettingsStore;
class DeviceIdentity;

// The start-up steps that main() runs before the first window: each reports its own
// failure as a diagnostic line and lets start-up go on.
namespace Startup {

struct Options
{
    QString configFile;
    QString settingsFile;
    QString dataDir;
};

// Parses the command line; --help and --version print and exit.
Options parseCommandLine(QCommandLineParser &parser, const QCoreApplication &application);

void registerDeviceIdentity(const DeviceIdentity &device);
// Creates the data folder (default: the per-user application data folder) and returns it.
QString registerDataFolder(const QString &requested);
void registerSettingsStore(const SettingsStore &settings);

// Reads the configuration and prints one line for every value that is missing.
AppConfig loadConfiguration(const QString &configFile);

// False, after telling the user, when Qt cannot open SQLite databases.
bool checkSqliteDriver();

} // namespace Startup
