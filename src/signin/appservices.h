#pragma once

#include <QString>
#include <QStringList>

class AppConfig;
class AttendanceDatabase;
class BackgroundWork;
class ConnectivityService;
class DeviceIdentity;
class HttpClient;
class NetworkAwareAttendanceManager;
class OfflineLoginQueue;
class Reachability;
class Session;
class SettingsStore;
struct Timings;

// The process-wide services, each built once by main() (or by a test fixture) and handed
// to every screen. Nothing else creates them.
struct AppServices
{
    SettingsStore &settings;
    const AppConfig &config;
    const Timings &timings;
    HttpClient &http;
    ConnectivityService &connectivity;
    const DeviceIdentity &device;
    BackgroundWork &background;
    AttendanceDatabase &database;
    Reachability &reachability;
    Session &session;
    OfflineLoginQueue &offlineLogins;
    NetworkAwareAttendanceManager &attendance;
    QString dataDir; // where attendance.db lives
    // The files named on the command line (--config, --settings-file, --data-dir with their
    // values): a start with the computer names them again.
    QStringList startOptions;
};
