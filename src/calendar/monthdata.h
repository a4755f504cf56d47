#pragma once

#include "account/account.h"
#include "calendar/calendarapi.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

struct AppServices;

// The calendar's month: the month shown and the day selected, the lists the days' verdicts rest
// on (schedules, off days, alternate off days, leave days), the leave balance, the monthly
// summary, which lists did not load and their retry.
class MonthData : public QObject
{
    Q_OBJECT

public:
    // account is the page's: read as the page starts, it outlives this.
    MonthData(AppServices &services, const Account &account, const QDateTime &now, QObject *parent = nullptr);

    QDateTime selectedDate() const { return m_selectedDate; }
    QDate currentMonth() const { return m_currentMonth; }
    const QMap<QDate, QString> &schedules() const { return m_schedules; }
    const QMap<QDate, QString> &dayOffs() const { return m_dayOffs; }
    const QMap<QDate, QString> &alternateOffDays() const { return m_alternateOffDays; }
    const QMap<QDate, QString> &annualLeaveDays() const { return m_annualLeaveDays; }
    bool hasAnnualLeaveData() const { return m_hasAnnualLeaveData; }
    int totalAnnualLeave() const { return m_totalAnnualLeave; }
    int remainingAnnualLeave() const { return m_remainingAnnualLeave; }
    const QJsonObject &monthlySummary() const { return m_monthlySummary; }
    bool isSummaryLoading() const { return m_isSummaryLoading; }
    bool isLeaveBalanceStale() const { return m_leaveBalanceStale; }

    // Which lists did not load: the log list (loaded for today's entries) counts too.
    bool loadFailed() const { return m_failedLoads != 0; }
    bool logListFailed() const { return m_failedLoads & logsSource; }
    void setLogListFailed(bool failed) { setLoadFailed(logsSource, failed); }
    bool isRetrying() const { return m_retryingLoads > 0; }
    // Runs a load again, counted as retrying until it ends.
    void retry(const QString &errorContext, QCoro::Task<> load);
    // Loads again each of this month's lists that did not load.
    void retryFailedLists();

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
    // The lists of the month shown; the leave days are reloadLeave()'s.
    void loadDayLists();

    void previousMonth();
    void nextMonth();
    void goToToday();
    void selectDay(QDate day);
    // The date moved on from `before`: a selected today follows it. Returns whether the
    // month shown was the current one and is now an earlier one.
    bool dayChanged(QDate before, const QDateTime &now);
    // The current month shown again, with its lists.
    void followNewMonth(QDate today);

signals:
    void selectionChanged();
    void calendarDataChanged();
    void calendarLoadChanged();
    void leaveBalanceChanged();
    void summaryChanged();

private:
    // Loads one list into one day map; the prefix names it in the diagnostic line.
    QCoro::Task<> fetchDayMap(CalendarApi::List list, QMap<QDate, QString> *target, QString errorPrefix);
    void changeMonth(QDate month);
    void setLoadFailed(unsigned source, bool failed);
    QCoro::Task<> retryLoad(QCoro::Task<> load);

    AppServices &m_services;
    const CalendarApi &m_calendarApi;
    const Account &m_account;
    QDateTime m_selectedDate;
    QDate m_currentMonth;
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
};
