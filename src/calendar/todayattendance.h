#pragma once

#include "account/account.h"
#include "attendance/attendanceapi.h"
#include "attendance/attendancelocalstate.h"
#include "attendance/attendanceresult.h"
#include "calendar/attendancebuttons.h"
#include "calendar/timeoutcountdown.h"
#include "core/severity.h"
#include "workday/forgottencheckout.h"
#include "workday/logentry.h"
#include "workday/todayview.h"
#include "workday/workday.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

struct AppServices;

// Today's attendance as the calendar page shows it: the server's log list (read for two
// panels), the same-day cache, the older per-day tap list, the taps the server does not list
// yet, the check-out forgotten on an earlier day, and check-in and check-out through the
// window's Workday, whose TodayView this is.
class TodayAttendance : public QObject, public TodayView
{
    Q_OBJECT

public:
    // account is the page's: read as the page starts, it outlives this.
    TodayAttendance(AppServices &services, Workday &workday, const Account &account, QDate today,
                    QObject *parent = nullptr);
    // Detaches from the Workday.
    ~TodayAttendance() override;

    Workday &workday() const { return *m_workday; }
    // Whether the Workday is still there (it is the window's, which may go first).

    QDate today() const { return m_today; }
    bool isLoading() const { return m_isLoading; }
    bool showTimeOutConfirmation() const { return m_showTimeOutConfirmation; }
    AttendanceButtons buttons() const;
    const QMap<QDate, QList<LogEntry>> &attendanceLogs() const { return m_attendanceLogs; }
    const QMap<QDate, DayRecord> &attendanceData() const { return m_attendanceData; }
    const QMap<QDate, DayRecord> &tableAttendanceData() const { return m_tableAttendanceData; }
    bool hasServerList() const { return m_serverListRead; }
    QList<LogEntry> entriesOn(QDate day) const;
    std::optional<ForgottenCheckOut> forgottenCheckOut() const { return m_forgottenCheckOut; }
    void dismissForgottenCheckOut();

    // What shows before the server answers: the buttons and the day as loaded earlier today.
    void readLocalDay();
    // The buttons, the earlier day's copy and the local taps, before the start-up loading.
    void startLoading();
    // The date moved on: the new day's entries follow loadNewDay().
    void setToday(QDate today) { m_today = today; }
    void loadNewDay();

    // The same log list for two panels: the days' records, and the table's.
    QCoro::Task<> fetchAttendanceData();
    QCoro::Task<> fetchTbleAttendanceData();
    QCoro::Task<> loadLocalAttendanceData();
    void loadButtonState();

    void checkIn();
    void checkOut();
    void stayAfterConfirmation();
    void leaveAfterConfirmation();
    void countdownFinished();

    // Sends what waits, then reloads today when records went out.
    QCoro::Task<> syncPendingRecords();
    // A sync run elsewhere (the banner, the manager's own triggers) ended with this result.
    void recordsSynced(const AttendanceResult &result);

    bool hasCheckIn(QDate day) const override;
    QCoro::Task<> tapStored(QString type, std::optional<AttendanceResult> result) override;

signals:
    void loadingChanged();
    void entriesChanged();
    void forgottenCheckOutChanged();
    void buttonsChanged();
    void confirmationChanged();
    void timeOutDialogRequested(const TimeOutDialogTexts &texts, int remainingSeconds);
    void messageRequested(const QString &text, Severity severity, int durationMs);
    void syncNotificationRequested(const AttendanceResult &result);
    void lockScreenRequested();
    // The log list the days' verdicts rest on was asked for: whether it loaded.
    void logListLoaded(bool loaded);

private:
    // Which panel a log list is read for.
    enum class LogsPanel { Days, Table };
    // Reads the log list for one panel; the prefix names it in the diagnostic lines.
    QCoro::Task<> fetchLogs(LogsPanel panel, QString errorPrefix);
    void applyDayLogs(const QJsonArray &logs, QDate today, bool cacheUsed, const QString &errorPrefix);
    void applyTableLogs(const QJsonArray &logs, const QString &errorPrefix);
    // A local change (a tap stored, records sent): a log list asked for before it is stale, and
    // sent records show in the local taps again.
    void localChangeMade(bool recordsSent);
    void setLoading(bool loading);
    void setShowTimeOutConfirmation(bool show);
    void reconcileTapStateWithToday();
    // The server's entries changed: the taps known follow, and entriesChanged() with them.
    void entriesUpdated();
    void knownTapsChanged();
    // Reads the local table's taps again.
    void refreshKnownTaps();
    void keepEarlierDayCopy();
    void updateForgottenCheckOut();
    void saveTodayAttendanceDataToPrefs(QDate day);
    bool applyTodayCache(QDate today);
    bool isStaleLogsReply(int generation);

    AppServices &m_services;
    const AttendanceApi &m_api;
    // The window's, which may go before a page still waiting to be deleted.
    QPointer<Workday> m_workday;
    const Account &m_account;
    QDate m_today;
    bool m_isLoading = true;
    bool m_hasLoaded = false;
    bool m_showTimeOutConfirmation = false;
    QMap<QDate, QList<LogEntry>> m_attendanceLogs;
    // Until the server's list is read, the same-day copy of an earlier day (how it ended).
    QList<LogEntry> m_earlierDayCopy;
    bool m_serverListRead = false;
    std::optional<ForgottenCheckOut> m_forgottenCheckOut;
    QMap<QDate, DayRecord> m_attendanceData;
    QMap<QDate, DayRecord> m_tableAttendanceData;
    // Local changes (a recorded tap, sent records) make a log list asked for before them stale.
    int m_logsGeneration = 0;
    int m_appliedLogsGeneration = 0;
};
