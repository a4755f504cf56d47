#pragma once

#include <QString>
#include <QStringList>

class AccountStore;
class AiVerdictApi;
class AppConfig;
class AttendanceApi;
class AttendanceDatabase;
class CalendarApi;
class BackgroundWork;
class ConnectivityService;
class DeviceIdentity;
class HttpClient;
class LeaveApi;
class NetworkAwareAttendanceManager;
class OfflineLoginQueue;
class Reachability;
class Session;
class SettingsStore;
class SigninApi;
struct Timings;

// The process-wide services, each built once by main() (or by a test fixture) and handed
// to every screen. Nothing else creates them. Each lives in the layer of its feature; this
// struct only names them, so every feature can be handed them without linking another.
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
    // Where the signed-in employee is kept; screens are handed the Account it reads.
    AccountStore &accounts;
    // The endpoints, one each, on the HTTP client and the configured addresses.
    const SigninApi &signinApi;
    const AttendanceApi &attendanceApi;
    const CalendarApi &calendarApi;
    const LeaveApi &leaveApi;
    const AiVerdictApi &aiVerdictApi;
    QString dataDir; // where attendance.db lives
    // The files named on the command line (--config, --settings-file, --data-dir with their
    // values): a start with the computer names them again.
    QStringList startOptions;
};
