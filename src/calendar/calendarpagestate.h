#pragma once

#include "account/account.h"
#include "attendance/attendanceapi.h"
#include "attendance/attendancelocalstate.h"
#include "attendance/attendanceresult.h"
#include "calendar/attendancebuttons.h"
#include "calendar/calendarapi.h"
#include "calendar/timeoutcountdown.h"
#include "workday/forgottencheckout.h"
#include "workday/logentry.h"
#include "workday/todayview.h"
#include "workday/workday.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <optional>

struct AppServices;
class QTimer;

// The calendar page's logic: who is signed in, today's entries, check-in, check-out, logout,
// and the clock that moves "today" on. One per page; the view draws it and forwards clicks.
// Check-in and check-out are the Workday's; the page shows its state and today's entries.
class CalendarPageState : public QObject, public TodayView
{
    Q_OBJECT

public:
    static constexpr int wideLayoutWidth = 600;

    // The page taps through the window's Workday (the tray taps through it too).
    CalendarPageState(AppServices &services, Workday &workday, QObject *parent = nullptr);
    // A page on its own (no window around it): with a Workday of its own.
    explicit CalendarPageState(AppServices &services, QObject *parent = nullptr);
    // Disposes the page: the manager, the clock and the connection watch, in that order.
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
    Workday &workday() const { return *m_workday; }

    // Three columns from 600 wide, and only where they fit: wideMinimumWidth is the least width
    // the three columns need.
    static bool isWideLayout(int availableWidth, int wideMinimumWidth = 0)
    {
        return availableWidth >= std::max(wideLayoutWidth, wideMinimumWidth);
    }
    QString nameChipText() const;

    QString employeeId() const { return m_account.employeeId; }
    QDate today() const { return m_today; }
    QDateTime selectedDate() const { return m_selectedDate; }
    QDate currentMonth() const { return m_currentMonth; }
    bool isLoading() const { return m_isLoading; }
    bool showTimeOutConfirmation() const { return m_showTimeOutConfirmation; }
    AttendanceButtonState buttonState() const { return m_workday->buttonState(); }
    bool isProcessing() const { return m_workday->isProcessing(); }
    AttendanceButtons buttons() const;
    std::optional<QDateTime> lastCheckInTime() const { return m_workday->lastCheckInTime(); }
    const QMap<QDate, QList<LogEntry>> &attendanceLogs() const { return m_attendanceLogs; }
    const QMap<QDate, DayRecord> &attendanceData() const { return m_attendanceData; }
    const QMap<QDate, DayRecord> &tableAttendanceData() const { return m_tableAttendanceData; }
    const QMap<QDate, QString> &schedules() const { return m_schedules; }
    const QMap<QDate, QString> &dayOffs() const { return m_dayOffs; }
    const QMap<QDate, QString> &alternateOffDays() const { return m_alternateOffDays; }
    const QMap<QDate, QString> &annualLeaveDays() const { return m_annualLeaveDays; }
    bool hasAnnualLeaveData() const { return m_hasAnnualLeaveData; }
    int totalAnnualLeave() const { return m_totalAnnualLeave; }
    int remainingAnnualLeave() const { return m_remainingAnnualLeave; }
    const QJsonObject &monthlySummary() const { return m_monthlySummary; }
    bool isSummaryLoading() const { return m_isSummaryLoading; }
    // The last reload of the leave balance failed: the figures shown are the earlier ones.
    bool isLeaveBalanceStale() const { return m_leaveBalanceStale; }
    // A list the days' verdicts rest on (the log list, schedules, off days, alternate off days,
    // leave days) did not load: a day without a record of its own then has no verdict.
    bool calendarLoadFailed() const { return m_failedLoads != 0; }
    // The server's list of entries has been read (days without a record are absent only then).
    bool hasServerList() const { return m_serverListRead; }
    bool isRetryingCalendarLoad() const { return m_retryingLoads > 0; }
    // Loads again each list that did not load.
    void retryCalendarLoad();
    // Every entry of today, oldest first.
    QList<LogEntry> todaysEntries() const;
    // A day's entries as shown, oldest first: the server's, and the taps of the local table it
    // does not list yet (waiting to be sent, or sent since the list was read).
    QList<LogEntry> entriesOn(QDate day) const;
    // A check-in left open on an earlier day, until the employee dismisses it.
    std::optional<ForgottenCheckOut> forgottenCheckOut() const { return m_forgottenCheckOut; }
    void dismissForgottenCheckOut();

    // Today's entries.
    QCoro::Task<> fetchAttendanceData();
    QCoro::Task<> fetchTbleAttendanceData();
    QCoro::Task<> loadLocalAttendanceData();
    void loadButtonState();

    // Check-in and check-out; checkIn() / checkOut() start them for the buttons.
    QCoro::Task<> markTimeIn() { return m_workday->markTimeIn(); }
    QCoro::Task<> markTimeOut() { return m_workday->markTimeOut(); }
    void checkIn();
    void checkOut();
    // The overlay's two answers.
    void stayAfterConfirmation();
    void leaveAfterConfirmation();
    // Early check-out: the countdown ran out.
    void countdownFinished();

    // The calendar's own data.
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

    // Sends what waits, then reloads today when records went out.
    QCoro::Task<> syncPendingRecords();
    // A sync run elsewhere (the banner, the manager's own triggers) ended with this result.
    void recordsSynced(const AttendanceResult &result);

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
    void loadUserInfo();
    void startConnectivityListener();
    void onTick();
    void setLoading(bool loading);
    void connectWorkday();
    void setShowTimeOutConfirmation(bool show);
    bool hasCheckIn(QDate day) const override;
    QCoro::Task<> tapStored(QString type, std::optional<AttendanceResult> result) override;
    void reconcileTapStateWithToday();
    // The server's entries changed: the taps known follow, and entriesChanged() with them.
    void entriesUpdated();
    void knownTapsChanged();
    // Reads the local table's taps again.
    void refreshKnownTaps();
    void keepEarlierDayCopy();
    void updateForgottenCheckOut();
    void processLogsForDate(QList<LogEntry> entries, QDate day);
    void saveTodayAttendanceDataToPrefs(QDate day);
    bool applyTodayCache(QDate today);
    bool isStaleLogsReply(int generation);
    // Loads one list into one day map; the prefix names it in the diagnostic line.
    QCoro::Task<> fetchDayMap(CalendarApi::List list, QMap<QDate, QString> *target, QString errorPrefix);
    void changeMonth(QDate month);
    // The first tick of a new day: today's entries again, and the new month if it was shown.
    void startNewDay(const QDateTime &now);
    void setLoadFailed(unsigned source, bool failed);
    QCoro::Task<> retryLoad(QCoro::Task<> load);

    AppServices &m_services;
    const AttendanceApi &m_api;
    const CalendarApi &m_calendarApi;
    // The window's, which may go before a page still waiting to be deleted.
    QPointer<Workday> m_workday;

    QMetaObject::Connection m_connectivitySubscription;
    QDateTime m_selectedDate;
    QDate m_currentMonth;
    QDate m_today;
    QTimer *m_timer = nullptr;
    bool m_isLoading = true;
    bool m_hasLoaded = false;
    bool m_showTimeOutConfirmation = false;
    // Read once as the page starts.
    Account m_account;
    bool m_loggingOut = false;
    QMap<QDate, QList<LogEntry>> m_attendanceLogs;
    // Until the server's list is read, the same-day copy of an earlier day (how it ended).
    QList<LogEntry> m_earlierDayCopy;
    bool m_serverListRead = false;
    std::optional<ForgottenCheckOut> m_forgottenCheckOut;
    QMap<QDate, DayRecord> m_attendanceData;
    QMap<QDate, DayRecord> m_tableAttendanceData;
    QMap<QDate, QString> m_schedules;
    QMap<QDate, QString> m_dayOffs;
    QMap<QDate, QString> m_alternateOffDays;
    QMap<QDate, QString> m_annualLeaveDays;
    bool m_hasAnnualLeaveData = false;
    int m_totalAnnualLeave = 0;
    int m_remainingAnnualLeave = 0;
    QJsonObject m_monthlySummary;
    bool m_isSummaryLoading = false;
    // Only the latest summary request may end the loading: a reply to an earlier one is dropped.
    int m_summaryRequest = 0;
    bool m_leaveBalanceStale = false;
    // Bits of CalendarApi::List, and logsSource, for lists whose last load failed.
    static constexpr unsigned logsSource = 1u << 8;
    unsigned m_failedLoads = 0;
    int m_retryingLoads = 0;
    // Local changes (a recorded tap, sent records) make a log list asked for before them stale.
    int m_logsGeneration = 0;
    int m_appliedLogsGeneration = 0;
};
