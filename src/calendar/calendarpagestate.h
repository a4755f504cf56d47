#pragma once

#include "account/account.h"
#include "attendance/attendanceresult.h"
#include "calendar/attendancebuttons.h"
#include "calendar/monthdata.h"
#include "calendar/timeoutcountdown.h"
#include "calendar/todayattendance.h"
#include "core/severity.h"
#include "workday/forgottencheckout.h"
#include "workday/logentry.h"
#include "workday/workday.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <algorithm>
#include <optional>

struct AppServices;
class QTimer;

// The calendar page's logic: who is signed in, its two parts (today's attendance, the month's
// data), logout, and the clock that moves "today" on. One per page; the view draws it and
// forwards clicks. Check-in and check-out are the Workday's; the page shows its state and
// today's entries.
class CalendarPageState : public QObject
{
    Q_OBJECT

public:
    static constexpr int wideLayoutWidth = 600;

    // The page taps through the window's Workday (the tray taps through it too).
    CalendarPageState(AppServices &services, Workday &workday, QObject *parent = nullptr);
    // A page on its own (no window around it): with a Workday of its own.
    explicit CalendarPageState(AppServices &services, QObject *parent = nullptr);
    // Disposes the page: today's part, the manager, the clock and the connection watch, in that
    // order.
    ~CalendarPageState() override;

    // Binds the manager, watches the connection, starts the clock and schedules the start-up
    // loading. Call once the view listens.
    void initialize();
    // The start-up loading; initialize() starts it after a zero delay.
    QCoro::Task<> loadOnStart();
    // What a page can show before initialize(), from the settings store alone: the employee,
    // the buttons' state and today's entries as loaded earlier today. The start-up loading
    // reads them again.
    void readLocalDay();

    TodayAttendance &todayAttendance() const { return *m_todayAttendance; }
    MonthData &monthData() const { return *m_monthData; }
    Workday &workday() const { return m_todayAttendance->workday(); }

    // Three columns from 600 wide, and only where they fit: wideMinimumWidth is the least width
    // the three columns need.
    static bool isWideLayout(int availableWidth, int wideMinimumWidth = 0)
    {
        return availableWidth >= std::max(wideLayoutWidth, wideMinimumWidth);
    }
    QString nameChipText() const;
    QString employeeId() const { return m_account.employeeId; }
    QDate today() const { return m_todayAttendance->today(); }

    // Today's attendance.
    bool isLoading() const { return m_todayAttendance->isLoading(); }
    bool showTimeOutConfirmation() const { return m_todayAttendance->showTimeOutConfirmation(); }
    AttendanceButtonState buttonState() const { return workday().buttonState(); }
    bool isProcessing() const { return workday().isProcessing(); }
    AttendanceButtons buttons() const { return m_todayAttendance->buttons(); }
    std::optional<QDateTime> lastCheckInTime() const { return workday().lastCheckInTime(); }
    const QMap<QDate, QList<LogEntry>> &attendanceLogs() const { return m_todayAttendance->attendanceLogs(); }
    const QMap<QDate, DayRecord> &attendanceData() const { return m_todayAttendance->attendanceData(); }
    const QMap<QDate, DayRecord> &tableAttendanceData() const
    {
        return m_todayAttendance->tableAttendanceData();
    }
    // The server's list of entries has been read (days without a record are absent only then).
    bool hasServerList() const { return m_todayAttendance->hasServerList(); }
    // Every entry of today, oldest first.
    QList<LogEntry> todaysEntries() const { return entriesOn(today()); }
    // A day's entries as shown, oldest first: the server's, and the taps of the local table it
    // does not list yet (waiting to be sent, or sent since the list was read).
    QList<LogEntry> entriesOn(QDate day) const { return m_todayAttendance->entriesOn(day); }
    // A check-in left open on an earlier day, until the employee dismisses it.
    std::optional<ForgottenCheckOut> forgottenCheckOut() const
    {
        return m_todayAttendance->forgottenCheckOut();
    }
    void dismissForgottenCheckOut() { m_todayAttendance->dismissForgottenCheckOut(); }
    QCoro::Task<> fetchAttendanceData() { return m_todayAttendance->fetchAttendanceData(); }
    QCoro::Task<> fetchTbleAttendanceData() { return m_todayAttendance->fetchTbleAttendanceData(); }
    QCoro::Task<> loadLocalAttendanceData() { return m_todayAttendance->loadLocalAttendanceData(); }
    void loadButtonState() { m_todayAttendance->loadButtonState(); }
    // Check-in and check-out; checkIn() / checkOut() start them for the buttons.
    QCoro::Task<> markTimeIn() { return workday().markTimeIn(); }
    QCoro::Task<> markTimeOut() { return workday().markTimeOut(); }
    void checkIn() { m_todayAttendance->checkIn(); }
    void checkOut() { m_todayAttendance->checkOut(); }
    // The overlay's two answers.
    void stayAfterConfirmation() { m_todayAttendance->stayAfterConfirmation(); }
    void leaveAfterConfirmation() { m_todayAttendance->leaveAfterConfirmation(); }
    // Early check-out: the countdown ran out.
    void countdownFinished() { m_todayAttendance->countdownFinished(); }
    // Sends what waits, then reloads today when records went out.
    QCoro::Task<> syncPendingRecords() { return m_todayAttendance->syncPendingRecords(); }
    // A sync run elsewhere (the banner, the manager's own triggers) ended with this result.
    void recordsSynced(const AttendanceResult &result) { m_todayAttendance->recordsSynced(result); }

    // The month's data.
    QDateTime selectedDate() const { return m_monthData->selectedDate(); }
    QDate currentMonth() const { return m_monthData->currentMonth(); }
    const QMap<QDate, QString> &schedules() const { return m_monthData->schedules(); }
    const QMap<QDate, QString> &dayOffs() const { return m_monthData->dayOffs(); }
    const QMap<QDate, QString> &alternateOffDays() const { return m_monthData->alternateOffDays(); }
    const QMap<QDate, QString> &annualLeaveDays() const { return m_monthData->annualLeaveDays(); }
    bool hasAnnualLeaveData() const { return m_monthData->hasAnnualLeaveData(); }
    int totalAnnualLeave() const { return m_monthData->totalAnnualLeave(); }
    int remainingAnnualLeave() const { return m_monthData->remainingAnnualLeave(); }
    const QJsonObject &monthlySummary() const { return m_monthData->monthlySummary(); }
    bool isSummaryLoading() const { return m_monthData->isSummaryLoading(); }
    // The last reload of the leave balance failed: the figures shown are the earlier ones.
    bool isLeaveBalanceStale() const { return m_monthData->isLeaveBalanceStale(); }
    // A list the days' verdicts rest on (the log list, schedules, off days, alternate off days,
    // leave days) did not load: a day without a record of its own then has no verdict.
    bool calendarLoadFailed() const { return m_monthData->loadFailed(); }
    bool isRetryingCalendarLoad() const { return m_monthData->isRetrying(); }
    // Loads again each list that did not load.
    void retryCalendarLoad();
    QCoro::Task<> fetchScheduleData() { return m_monthData->fetchScheduleData(); }
    QCoro::Task<> fetchDayoffData() { return m_monthData->fetchDayoffData(); }
    QCoro::Task<> fetchalternateoffData() { return m_monthData->fetchalternateoffData(); }
    // The leave days, from get_annual_leave.php.
    QCoro::Task<> fetchannualleave() { return m_monthData->fetchannualleave(); }
    // The leave balance, from annual_leave.php.
    QCoro::Task<> fetchAnnualLeaveData() { return m_monthData->fetchAnnualLeaveData(); }
    // After an accepted leave request: the balance and the leave days again.
    void reloadLeave() { m_monthData->reloadLeave(); }
    QCoro::Task<> fetchMonthlyAttendanceSummary() { return m_monthData->fetchMonthlyAttendanceSummary(); }
    // The month shown and the day selected.
    void previousMonth() { m_monthData->previousMonth(); }
    void nextMonth() { m_monthData->nextMonth(); }
    void goToToday() { m_monthData->goToToday(); }
    void selectDay(QDate day) { m_monthData->selectDay(day); }

    // The name chip's menu.
    void menuItemChosen(const QString &value);
    void handleLogout();

signals:
    void userChanged();
    void loadingChanged();
    // The entries or day records changed.
    void entriesChanged();
    void forgottenCheckOutChanged();
    void buttonsChanged();
    // The date moved on while the page was shown.
    void todayChanged();
    // The month shown or the day selected changed.
    void selectionChanged();
    // The schedules, off days, alternate off days or leave changed.
    void calendarDataChanged();
    // A list failed to load or loaded again, or a retry started or ended.
    void calendarLoadChanged();
    void leaveBalanceChanged();
    void summaryChanged();
    void confirmationChanged();
    void timeOutDialogRequested(const TimeOutDialogTexts &texts, int remainingSeconds);
    void messageRequested(const QString &text, Severity severity, int durationMs);
    void syncNotificationRequested(const AttendanceResult &result);
    void lockScreenRequested();

private:
    CalendarPageState(AppServices &services, Workday &workday, const QDateTime &now, QObject *parent);
    void forwardSignals();
    void loadUserInfo();
    void startConnectivityListener();
    void onTick();
    // The first tick of a new day: today's entries again, and the new month if it was shown.
    void startNewDay(const QDateTime &now);

    AppServices &m_services;
    // Read once as the page starts; the parts read it from here.
    Account m_account;
    TodayAttendance *m_todayAttendance;
    MonthData *m_monthData;
    QMetaObject::Connection m_connectivitySubscription;
    QTimer *m_timer = nullptr;
    bool m_loggingOut = false;
};
