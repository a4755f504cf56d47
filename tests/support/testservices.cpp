/*
 * Builds the application's services for one test and sets them up through environment values
 * rather than a file. configFor copies extraConfig and then sets the server base URL and all three
 * IP echo addresses, the echo ones to serverBaseUrl + "/ip", so extraConfig cannot change these
 * four. Members are constructed in the order they are declared, which lets each one take
 * references to those declared before it. app() gathers them all into one AppServices record.
 */
#include "testservices.h"

#include <QProcessEnvironment>

namespace {
AppConfig configFor(const QString &serverBaseUrl, const QProcessEnvironment &extraConfig)
{
    const QString ip = serverBaseUrl + u"/ip";
    QProcessEnvironment environment = extraConfig;
    environment.insert(AppConfig::environmentName(AppConfig::serverBaseUrlKey), serverBaseUrl);
    environment.insert(AppConfig::environmentName(AppConfig::ipEchoUrl1Key), ip);
    environment.insert(AppConfig::environmentName(AppConfig::ipEchoUrl2Key), ip);
    environment.insert(AppConfig::environmentName(AppConfig::ipEchoUrl3Key), ip);
    return AppConfig::load({}, environment);
}
} // namespace

// Initializers run in declaration order, not in the order written here: settings needs dir to
// exist first, and attendance needs every service declared before it.
TestServices::TestServices(const QString &serverBaseUrl, const QProcessEnvironment &extraConfig)
    : settings(std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.ini")))),
      config(configFor(serverBaseUrl, extraConfig)), attendanceApi(http, config.serverBaseUrl()),
      reachability(connectivity, attendanceApi, config.missingNotice({AppConfig::serverBaseUrlKey})),
      session(*settings), offlineLogins(*settings), accounts(*settings, config.serverBaseUrl()),
      signinApi(http, config.serverBaseUrl()), calendarApi(http, config.serverBaseUrl()),
      leaveApi(http, config.serverBaseUrl()),
      aiVerdictApi(http, config.aiServiceUrl(), config.aiServiceKey()),
      attendance(*settings, accounts, http, attendanceApi, reachability, database, background, timings)
{
    // Set after construction, because connectivity is declared after http.
    http.setConnectivity(&connectivity);
    // dataDir is taken from the database, whose folder is "data" in the test's temporary
    // directory.
    m_app = std::make_unique<AppServices>(AppServices{.settings = *settings,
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
                                                      .dataDir = database.dataDirectory()});
}

TestServices::~TestServices()
{
    // Runs before any member is destroyed, so the attendance manager stops while the services it
    // was given still exist.
    attendance.dispose();
}

Timings TestServices::shortTimings()
{
    using std::chrono::milliseconds;
    // Fields not set here keep their default values from Timings.
    Timings timings;
    timings.identityAnswer = milliseconds(150);
    timings.updateRetryStep = milliseconds(5);
    timings.updateOverallLimit = milliseconds(3000);
    timings.offlineRetryUnit = milliseconds(1);
    timings.offlineRetryCap = milliseconds(3600);
    timings.noticeBanner = milliseconds(1000);
    timings.requestTimeLimitCap = milliseconds(2000);
    return timings;
}
