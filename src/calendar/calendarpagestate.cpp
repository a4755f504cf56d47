/*
 * Builds the calendar page from two parts, TodayAttendance and MonthData, and re-emits their
 * signals as its own, so the view listens to one object. Both parts hold a reference to the page's
 * account, which loadUserInfo fills. initialize() must run once the view listens: it starts the
 * attendance manager, subscribes to its sync results and to connectivity changes, starts a
 * periodic tick, and defers the start-up loading to the event loop. The tick moves "today" to a
 * new date and refreshes the buttons when a too-recent check-in expires, and logout locks the
 * screen only once.
 */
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
// How long the "Session locked" message stays on screen, in milliseconds, passed as the durationMs
// of messageRequested.
constexpr int sessionLockedMessageMs = 4000;
} // namespace

// Hands over the clock's current time, so today's date and the month shown are fixed when the page
// is built.
CalendarPageState::CalendarPageState(AppServices &services, Workday &workday, QObject *parent)
    : CalendarPageState(services, workday, Clock::currentDateTime(), parent)
{}

// The Workday is built on the heap before this object exists, so it cannot get this object as its
// parent inside the delegating call.
CalendarPageState::CalendarPageState(AppServices &services, QObject *parent)
    : CalendarPageState(services, *new Workday(services), parent)
{
    // The Workday is parented here, so the page deletes it with its other children.
    workday().setParent(this);
}

// m_account is declared before both part pointers, so it is constructed before they receive a
// reference to it. It stays empty until loadUserInfo reads the store.
CalendarPageState::CalendarPageState(AppServices &services, Workday &workday, const QDateTime &now,
                                     QObject *parent)
    : QObject(parent), m_services(services),
      m_todayAttendance(new TodayAttendance(services, workday, m_account, now.date(), this)),
      m_monthData(new MonthData(services, m_account, now, this))
{
    // The connections are made in the constructor, so the view also hears signals emitted by
    // readLocalDay() before initialize().
    forwardSignals();
}

CalendarPageState::~CalendarPageState()
{
    // Today's part first: it lets go of the Workday before the manager goes.
    delete m_todayAttendance;
    m_services.attendance.dispose();
    // m_timer stays null until initialize() runs.
    if (m_timer)
        m_timer->stop();
    // If initialize() never ran, the connection is the default, invalid one, and disconnecting it
    // does nothing.
    disconnect(m_connectivitySubscription);
}

void CalendarPageState::forwardSignals()
{
    // Each part's signal is relayed as the page's signal of the same name, and its arguments pass
    // through unchanged.
    TodayAttendance *today = m_todayAttendance;
    connect(today, &TodayAttendance::loadingChanged, this, &CalendarPageState::loadingChanged);
    connect(today, &TodayAttendance::entriesChanged, this, &CalendarPageState::entriesChanged);
    connect(today, &TodayAttendance::forgottenCheckOutChanged, this,
            &CalendarPageState::forgottenCheckOutChanged);
    connect(today, &TodayAttendance::buttonsChanged, this, &CalendarPageState::buttonsChanged);
    connect(today, &TodayAttendance::confirmationChanged, this, &CalendarPageState::confirmationChanged);
    connect(today, &TodayAttendance::timeOutDialogRequested, this,
            &CalendarPageState::timeOutDialogRequested);
    connect(today, &TodayAttendance::messageRequested, this, &CalendarPageState::messageRequested);
    connect(today, &TodayAttendance::syncNotificationRequested, this,
            &CalendarPageState::syncNotificationRequested);
    connect(today, &TodayAttendance::lockScreenRequested, this, &CalendarPageState::lockScreenRequested);
    MonthData *month = m_monthData;
    // The log list is today's, and the days' verdicts rest on it as on the month's lists.
    connect(today, &TodayAttendance::logListLoaded, month,
            [month](bool loaded) { month->setLogListFailed(!loaded); });
    // The month part's signals are relayed the same way.
    connect(month, &MonthData::selectionChanged, this, &CalendarPageState::selectionChanged);
    connect(month, &MonthData::calendarDataChanged, this, &CalendarPageState::calendarDataChanged);
    connect(month, &MonthData::calendarLoadChanged, this, &CalendarPageState::calendarLoadChanged);
    connect(month, &MonthData::leaveBalanceChanged, this, &CalendarPageState::leaveBalanceChanged);
    connect(month, &MonthData::summaryChanged, this, &CalendarPageState::summaryChanged);
}

void CalendarPageState::initialize()
{
    // The manager watches the connection and syncs on its timer while a page is shown; a page
    // after lock and unlock arms both again.
    m_services.attendance.start();
    // Syncs that the manager runs on its own come back through recordsSynced, so today's entries
    // reload after records go out.
    m_services.attendance.addSyncCompletionListener(this,
                                                    [this](const AttendanceResult &r) { recordsSynced(r); });
    startConnectivityListener();
    // The timer is created here rather than in the constructor, so a page that is never
    // initialized has no tick. The destructor checks for this null pointer.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("pageClock"));
    connect(m_timer, &QTimer::timeout, this, &CalendarPageState::onTick);
    m_timer->start(m_services.timings.pageTick);
    // The zero-delay call runs loadOnStart after control returns to the event loop, so a view that
    // connects right after initialize() still hears the first signals. Because this object is the
    // context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_services.background.start(QStringLiteral("Error loading the calendar page"), loadOnStart());
    });
}

QCoro::Task<> CalendarPageState::loadOnStart()
{
    // The account is read first because every fetch returns at once when the employee ID is empty.
    loadUserInfo();
    m_todayAttendance->startLoading();
    // Each starts in this order and runs to its first wait before the next one starts.
    BackgroundWork &background = m_services.background;
    background.start(QStringLiteral("Error loading local attendance"), loadLocalAttendanceData());
    background.start(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
    background.start(QStringLiteral("Error fetching tble attendance data"), fetchTbleAttendanceData());
    background.start(QStringLiteral("Error fetching monthly summary"), fetchMonthlyAttendanceSummary());
    background.start(QStringLiteral("Error syncing pending records"), syncPendingRecords());
    // MonthData's own list loads start only after each task above has reached its first wait.
    m_monthData->loadDayLists();
    m_monthData->reloadLeave();
    // The co_return makes this a coroutine, although nothing in it is awaited.
    co_return;
}

void CalendarPageState::readLocalDay()
{
    // The account is read here too, so the local day is read for the right employee.
    loadUserInfo();
    m_todayAttendance->readLocalDay();
}

void CalendarPageState::loadUserInfo()
{
    // This replaces the whole account, and both parts read the new value through their reference.
    m_account = m_services.accounts.read();
    emit userChanged();
}

QString CalendarPageState::nameChipText() const
{
    // Both names must be present. For example, a first name with an empty last name gives "ID:
    // 1234" for employee 1234.
    if (!m_account.firstName.isEmpty() && !m_account.lastName.isEmpty())
        return m_account.firstName + u' ' + m_account.lastName;
    return u"ID: " + m_account.employeeId;
}

void CalendarPageState::startConnectivityListener()
{
    m_connectivitySubscription = connect(
        &m_services.connectivity, &ConnectivityService::kindChanged, this, [this](ConnectionKind kind) {
            // Any change to a kind other than None starts another sync, including a change between
            // two connected kinds.
            if (kind != ConnectionKind::None)
                m_services.background.start(QStringLiteral("Error syncing pending records"),
                                            syncPendingRecords());
        });
}

void CalendarPageState::onTick()
{
    // Only what the clock can change: the date, and the end of a too-recent check-in.
    const QDateTime now = Clock::currentDateTime();
    // Only the date is compared. A tick at 00:00:30 after a page started the day before counts as
    // a new day.
    if (now.date() != today()) {
        startNewDay(now);
        // The new day's reload already covers the buttons, so the too-recent check waits for the
        // next tick.
        return;
    }
    // While the latest check-in is too recent for the next tap, tooRecentUntil holds the moment
    // that ends. A tick at or after that moment reloads the buttons.
    if (const auto until = workday().tooRecentUntil(); until && now >= *until)
        loadButtonState();
}

void CalendarPageState::startNewDay(const QDateTime &now)
{
    // dayChanged is given the old today() before setToday moves it, so the month part can compare
    // the old date with the new one.
    const bool followMonth = m_monthData->dayChanged(today(), now);
    m_todayAttendance->setToday(now.date());
    // The signal is emitted after setToday, so listeners read the new date.
    emit todayChanged();
    m_todayAttendance->loadNewDay();
    if (followMonth)
        m_monthData->followNewMonth(now.date());
}

void CalendarPageState::menuItemChosen(const QString &value)
{
    if (value == u"logout")
        handleLogout();
}

void CalendarPageState::handleLogout()
{
    // This guards against repeated logout clicks. The flag is only ever set here, so a page logs
    // out once.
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

void CalendarPageState::retryCalendarLoad()
{
    // A retry request is ignored while a retry is already running.
    if (m_monthData->isRetrying())
        return;
    // A failed log list retries both log fetches through MonthData::retry, so the retry state
    // covers them. The other failed lists follow.
    if (m_monthData->logListFailed()) {
        m_monthData->retry(QStringLiteral("Error fetching attendance data"), fetchAttendanceData());
        m_monthData->retry(QStringLiteral("Error fetching tble attendance data"), fetchTbleAttendanceData());
    }
    m_monthData->retryFailedLists();
}
