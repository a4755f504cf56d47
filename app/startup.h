#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

class AppConfig;
class RotatingLogFile;
class SettingsStore;
class DeviceIdentity;
class NetworkModule;
class SingleInstance;

// The start-up steps that main() runs before the first window: each reports its own
// failure as a diagnostic line and lets start-up go on.
namespace Startup {

// The longest a closing app waits for pending work: an IP look-up and a record's time limit.
inline constexpr std::chrono::milliseconds pendingWorkLimit{15000};
// How much longer a new start waits for a closing one to let go of the data folder.
inline constexpr std::chrono::milliseconds lockWaitSlack{5000};

struct Options
{
    QString configFile;
    QString settingsFile;
    QString dataDir;
    // --minimized: in the tray (or minimized without one) from the start.
    bool minimized = false;

    // The files named, as options with absolute paths, for a start with the computer.
    QStringList fileOptions() const;
};

// Parses the command line before any application object exists; --help and --version print
// and exit, an unknown option prints the error and exits with 1, none of them needing a
// display. The toolkit's own options (-platform, -style, ...) are left for it.
Options parseCommandLine(int &argc, char **argv);
// Whether a QApplication can start here without failing for want of a display.
bool windowSystemAtHand();

// The arguments without the options that QApplication takes for itself.
QStringList withoutToolkitOptions(const QStringList &arguments);

// Another start holds the data folder: asks it to come to the front and gives this process's
// exit code, or waits for it to end and gives nothing (the folder is then ours). Needs no
// application object.
std::optional<int> deferToRunningInstance(SingleInstance &instance);

// Prints a line when the computer's name cannot be read.
void checkDeviceIdentity(const DeviceIdentity &device);
// Creates the data folder (default: the per-user application data folder) and returns it.
QString createDataFolder(const QString &requested);
// Prints a line when the settings store could not be read.
void checkSettingsStore(const SettingsStore &settings);

// Reads the configuration and prints one line for every value that is missing or refused, and
// for every value that looks wrong or unsafe.
AppConfig loadConfiguration(const QString &configFile);

// Sends every diagnostic line also to the log file; says so when it cannot be opened.
void openSupportLog(RotatingLogFile &log);
// The previous run ended without closing: says so, with the time of the last line it wrote
// (lastLine: the log's last line before this run wrote any).
void reportUnclosedRun(const QString &lockPath, const QString &lastLine);

// Takes other users' access away from what the app keeps (the data folder and what lies in it,
// the settings file and its companions, the default settings folder) and says so in one line.
void tightenPrivateFiles(const QString &dataDir, const SettingsStore &settings, bool defaultSettingsStore);

// False, after telling the user, when Qt cannot open SQLite databases.
bool checkSqliteDriver();
// Prints where the network module is looked for and whether it is there (it loads later).
void checkNetworkModule(const NetworkModule &network);

} // namespace Startup
