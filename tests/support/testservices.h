#pragma once

#include "account/accountstore.h"
#include "account/appservices.h"
#include "attendance/attendanceapi.h"
#include "attendance/attendancedatabase.h"
#include "attendance/networkawareattendancemanager.h"
#include "attendance/reachability.h"
#include "calendar/calendarapi.h"
#include "core/appconfig.h"
#include "core/backgroundwork.h"
#include "core/deviceidentity.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "fakeconnectivityservice.h"
#include "faultyaccessgate.h"
#include "late/aiverdictapi.h"
#include "leave/leaveapi.h"
#include "signin/offlineloginqueue.h"
#include "signin/session.h"
#include "signin/signinapi.h"
#include "testnetwork.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

class FixedDeviceIdentity final : public DeviceIdentity
{
public:
    QString computerName() const override { return name; }
    QString name = QStringLiteral("TEST-PC");
};

// Every service a screen is handed, built for one test the way main() builds them, with a
// settings file and a data folder of its own, a connection to switch by hand, a disk that can
// be made to fail, and shortened timings. The attendance manager is built but not started.
class TestServices
{
public:
    // serverBaseUrl also serves the IP echo at "/ip"; extraConfig holds further VORLANE_<KEY>
    // values (the AI service's address and key).
    explicit TestServices(const QString &serverBaseUrl, const QProcessEnvironment &extraConfig = {});
    ~TestServices();

    // Every duration short enough for a test; requests give up after two seconds.
    static Timings shortTimings();

    AppServices &app() { return *m_app; }

    QTemporaryDir dir;
    Timings timings = shortTimings();
    std::unique_ptr<SettingsStore> settings;
    AppConfig config;
    HttpClient http{testNetwork(), timings};
    FakeConnectivityService connectivity{ConnectionKind::Ethernet};
    FixedDeviceIdentity device;
    BackgroundWork background;
    FaultyAccessGate databaseGate;
    AttendanceDatabase database{dir.filePath(QStringLiteral("data")), &databaseGate};
    AttendanceApi attendanceApi;
    Reachability reachability;
    Session session;
    OfflineLoginQueue offlineLogins;
    AccountStore accounts;
    SigninApi signinApi;
    CalendarApi calendarApi;
    LeaveApi leaveApi;
    AiVerdictApi aiVerdictApi;
    NetworkAwareAttendanceManager attendance;

private:
    std::unique_ptr<AppServices> m_app;
};
