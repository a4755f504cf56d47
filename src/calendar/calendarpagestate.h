#pragma once

#include "account/account.h"
#include "attendance/attendanceresult.h"
#include "calendar/attendancebuttons.h"
#include "calendar/timeoutcountdown.h"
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

class MonthData;
class TodayAttendance;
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
    Workday &workday() const;

    // Three columns from 600 wide, and only where they fit: wideMinimumWidth is the least width
    // the three columns need.
    static bool isWideLayout(int availableWidth, int wideMinimumWidth = 0)
    {
        return availableWidth >= std::max(wideLayoutWidth, wideMinimumWidth);
    }
    QString nameChipText() const;
    QString employeeId() const { return m_account.employeeId; }
    QDate today() const;

    // Today's attendance.
    bool isLoading() const;
    bool showTimeOutConfirmation() const;
    AttendanceButtonState buttonState() const { return workday().buttonState(); }
    bool isProcessing() const { return workday().isProcessing(); }
    AttendanceButtons buttons() const;
    std::optional<QDateTime> lastCheckInTime() const { return workday().lastCheckInTime(); }
    const QMap<QDate, QList<LogEntry>> &attendanceLogs() const;
    const QMap<QDate, DayRecord> &attendanceData() const;
    const QMap<QDate, DayRecord> &tableAttendanceData() const;
    // The server's list of entries has been read (days without a record are absent only then).
    bool hasServerList() const;
    // Every entry of today, oldest first.
    QList<LogEntry> todaysEntries() const;
    // A day's entries as shown, oldest first: the server's, and the taps of the local table it
    // does not list yet (waiting to be sent, or sent since the list was read).
    QList<LogEntry> entriesOn(QDate day) const;
    // A check-in left open on an earlier day, until the employee dismisses it.
    std::optional<ForgottenCheckOut> forgottenCheckOut() const;
    void dismissForgottenCheckOut();
    QCoro::Task<> fetchAttendanceData();
    QCoro::Task<> fetchTbleAttendanceData();
    QCoro::Task<> loadLocalAttendanceData();
    void loadButtonState();
    // Check-in and check-out; checkIn() / checkOut() start them for the buttons.
    QCoro::Task<> markTimeIn() { return workday().markTimeIn(); }
    QCoro::Task<> markTimeOut() { return workday().markTimeOut(); }
    void checkIn();
    void checkOut();
    // The overlay's two answers.
    void stayAfterConfirmation();
    void leaveAfterConfirmation();
    // Early check-out: the countdown ran out.
    void countdownFinished();
    // Sends what waits, then reloads today when records went out.
    QCoro::Task<> syncPendingRecords();
    // A sync run elsewhere (the banner, the manager's own triggers) ended with this result.
    void recordsSynced(const AttendanceResult &result);

    // The month's data.
    QDateTime selectedDate() const;
    QDate currentMonth() const;
    const QMap<QDate, QString> &schedules() const;
    const QMap<QDate, QString> &dayOffs() const;
    const QMap<QDate, QString> &alternateOffDays() const;
    const QMap<QDate, QString> &annualLeaveDays() const;
    bool hasAnnualLeaveData() const;
    int totalAnnualLeave() const;
    int remainingAnnualLeave() const;
    const QJsonObject &monthlySummary() const;
    bool isSummaryLoading() const;
    // The last reload of the leave balance failed: the figures shown are the earlier ones.
    bool isLeaveBalanceStale() const;
    // A list the days' verdicts rest on (the log list, schedules, off days, alternate off days,
    // leave days) did not load: a day without a record of its own then has no verdict.
    bool calendarLoadFailed() const;
    bool isRetryingCalendarLoad() const;
    // Loads again each list that did not load.
    void retryCalendarLoad();
    QCoro::Task<> fetchScheduleData();
    QCoro::Task<> fetchDayoffData();
    QCoro::Task<> fetchalternateoffData();
    // The leave days, from get_annual_leave.php.
    QCoro::Task<> fetchannualleave();
    // The leave balance, from annual_leave.php.
    QCoro::Task<> fetchAnnualLeaveData();
    // After an accepted leave request: the balance and the leave days again.
    void reloadLeave();
    QCoro::Task<> fetchMonthlyAttendanceSummary();
    // The month shown and the day selected.
    void previousMonth();
    void nextMonth();
    void goToToday();
    void selectDay(QDate day);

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
