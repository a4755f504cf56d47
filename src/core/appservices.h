#pragma once

#include <QString>

class AppConfig;
class ConnectivityService;
class DeviceIdentity;
class HttpClient;
class SettingsStore;

// The process-wide services, built once in main() and handed to every screen.
struct AppServices
{
    SettingsStore &settings;
    const AppConfig &config;
    HttpClient &http;
    ConnectivityService &connectivity;
    const DeviceIdentity &device;
    QString dataDir; // where attendance.db lives
};
