#include "calendar/calendarpagestate.h"

#include "account/accountstore.h"
#include "account/appservices.h"
#include "attendance/networkawareattendancemanager.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/connectivityservice.h"
#include "core/timings.h"
#include "signin/logout.h"

#include <QTimer>

namespace {
constexpr int sessionLockedMessageMs = 4000;
} // namespace

CalendarPageState::CalendarPageState(AppServices &services, Workday &workday, QObject *parent)
    : QObject(parent), m_services(services), m_api(services.attendanceApi),
      m_calendarApi(services.calendarApi), m_workday(&workday), m_selectedDate(Clock::currentDateTime()),
      m_currentMonth(m_selectedDate.date()), m_today(m_selectedDate.date())
{
    connectWorkday();
}

CalendarPageState::CalendarPageState(AppServices &services, QObject *parent)
    : CalendarPageState(services, *new Workday(services), parent)
{
    m_workday->setParent(this);
}

CalendarPageState::~CalendarPageState()
{
    if (m_workday)
        m_workday->detach(this);
    m_services.attendance.dispose();
    if (m_timer)
        m_timer->stop();
    disconnect(m_connectivitySubscription);
}

void CalendarPageState::initialize()
{
    // The manager watches the connection and syncs on its timer while a page is shown; a page
    // after lock and unlock arms both again.
    m_services.attendance.start();
    m_services.attendance.addSyncCompletionListener(this,
                                                    [this](const AttendanceResult &r) { recordsSynced(r); });
    startConnectivityListener();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("pageClock"));
    connect(m_timer, &QTimer::timeout, this, &CalendarPageState::onTick);
    m_timer->start(m_services.timings.pageTick);
    QTimer::singleShot(0, this, [this] {
        m_services.background.start(QStringLiteral("Error loading the calendar page"), loadOnStart());
    });
}

QCoro::Task<> CalendarPageState::loadOnStart()
{
    loadUserInfo();
    loadButtonState();
    keepEarlierDayCopy();
    entriesUpdated();
    refreshKnownTaps();
    // Each starts in this order and runs to its first wait before the next one starts.
    BackgroundWork &background = m_services.background;
    background.start(QStringLiteral("Error loading local attendance"), loadLocalAttendanceData());
    background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
    background.start(QStringLiteral("Error fetching tble attendance data"), fetchTbleAttendanceData());
    background.start(QStringLiteral("Error fetching monthly summary"), fetchMonthlyAttendanceSummary());
    background.start(QStringLiteral("Error syncing pending records"), syncPendingRecords());
    background.start(QStringLiteral("Error fetching schedule data"), fetchScheduleData());
    background.start(QStringLiteral("Error fetching off days data"), fetchDayoffData());
    background.start(QStringLiteral("Error fetching alternate off days"), fetchalternateoffData());
    reloadLeave();
    co_return;
}

void CalendarPageState::readLocalDay()
{
    loadUserInfo();
    loadButtonState();
    keepEarlierDayCopy();
    applyTodayCache(m_today);
}

void CalendarPageState::reloadLeave()
{
    BackgroundWork &background = m_services.background;
    background.start(QStringLiteral("Error fetching annual leave summary"), fetchAnnualLeaveData());
    background.start(QStringLiteral("Error fetching annual leave data"), fetchannualleave());
}

void CalendarPageState::loadUserInfo()
{
    m_account = m_services.accounts.read();
    emit userChanged();
}

QString CalendarPageState::nameChipText() const
{
    if (!m_account.firstName.isEmpty() && !m_account.lastName.isEmpty())
        return m_account.firstName + u' ' + m_account.lastName;
    return u"ID: " + m_account.employeeId;
}

AttendanceButtons CalendarPageState::buttons() const
{
    return AttendanceButtons::forState(m_workday->buttonState(), m_workday->running(),
                                       m_workday->isLockPending());
}

void CalendarPageState::startConnectivityListener()
{
    m_connectivitySubscription = connect(
        &m_services.connectivity, &ConnectivityService::kindChanged, this, [this](ConnectionKind kind) {
            if (kind != ConnectionKind::None)
                m_services.background.start(QStringLiteral("Error syncing pending records"),
                                            syncPendingRecords());
        });
}

void CalendarPageState::onTick()
{
    // Only what the clock can change: the date, and the end of a too-recent check-in.
    const QDateTime now = Clock::currentDateTime();
    if (now.date() != m_today) {
        startNewDay(now);
        return;
    }
    if (const auto until = m_workday->tooRecentUntil(); until && now >= *until)
        loadButtonState();
}

void CalendarPageState::setLoading(bool loading)
{
    // Only the first load hides the page behind the progress indicator: a reload after a tap
    // or a sync keeps what is shown until the new entries arrive.
    if (loading && m_hasLoaded)
        return;
    m_hasLoaded = m_hasLoaded || !loading;
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit loadingChanged();
}

void CalendarPageState::menuItemChosen(const QString &value)
{
    if (value == u"logout")
        handleLogout();
}

void CalendarPageState::handleLogout()
{
    if (m_loggingOut)
        return;
    m_loggingOut = true;
    // Locked at once and the lock screen shown: the day's data must not stay on screen while
    // the logout record travels.
    Logout::start(m_services);
    emit lockScreenRequested();
    emit messageRequested(QStringLiteral("Session locked successfully"), Severity::Neutral,
                          sessionLockedMessageMs);
}
