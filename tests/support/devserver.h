#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The reference server as a child process on 127.0.0.1 with a fresh database and the
// /__control/ endpoints, for tests that talk real HTTP.
class DevServer
{
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer &) = delete;
    DevServer &operator=(const DevServer &) = delete;

    // Starts the server and waits for its listening line; extraArgs go after the fixed ones.
    bool start(const QStringList &extraArgs = {});
    void stop();
    // Starts it again after stop() on the port and with the database and arguments it had: a
    // server that comes back after an outage.
    bool restart();

    QString baseUrl() const { return m_baseUrl; }
    // https://127.0.0.1:PORT when started with TestCertificate::serverArguments(), else empty. The
    // same endpoints as baseUrl(); test control stays on baseUrl().
    QString tlsBaseUrl() const { return m_tlsBaseUrl; }
    QString databasePath() const;
    // Standard error and the lines after the listening line, for failure messages.
    QString output();

    // Arms a fault: {"status","body","body_base64","pad_to","content_type","headers","cut_after",
    // "delay_ms","hang","drop","handle_first","count","skip"} (server/README.md).
    void setFault(const QString &path, const QJsonObject &fault);
    // Every request since the last reset:
    // {"method","path","query","raw_query","headers","body","client_port"}.
    QJsonArray requests();
    void reset();
    // Adds employees: [{"employee_id","username","password","email","firstname","lastname"}].
    bool seedEmployees(const QJsonArray &employees);

    // Calendar data of one employee (any ID, also one not seeded). Each call replaces what it
    // names and leaves the rest; false (with a warning giving the server's reason) on a refusal.
    // parts: any of "schedules", "off_days", "alternate_off", "leave", "balance", "summary",
    // "month_summaries", in the shapes of the helpers below.
    bool setCalendarData(const QString &employeeId, const QJsonObject &parts);
    // [{"description","from_date","to_date"}], dates as yyyy-MM-dd.
    bool setSchedules(const QString &employeeId, const QJsonArray &rows);
    // [{"day_off","from_date","to_date"}].
    bool setOffDays(const QString &employeeId, const QJsonArray &rows);
    // [{"alternate_Date","from_date","to_date"}]; alternate_Date is any text.
    bool setAlternateOffDays(const QString &employeeId, const QJsonArray &rows);
    // [{"from_date","to_date"} and optionally "description" (""), "final_status" ("Approved"),
    // "no_of_leaves" (the days of the range)].
    bool setAnnualLeave(const QString &employeeId, const QJsonArray &rows);
    // annual_leave.php then answers data [{"employee_id", "total_annual_leave": total,
    // "remaining_annual_leave": remaining}] with the values as given (a number or a text).
    bool setLeaveBalance(const QString &employeeId, const QJsonValue &total, const QJsonValue &remaining);
    // annual_leave.php then answers an empty data array.
    bool removeLeaveBalance(const QString &employeeId);
    // status.php then answers attendanceSummary (any JSON value, sent as it is) as
    // data.attendance_summary: for ranges starting in month ("yyyy-MM"), or for every range
    // when month is empty. A month's summary goes before the one for every range; a null
    // value removes the summary, and status.php works it out from the data again.
    bool setSummary(const QString &employeeId, const QJsonValue &attendanceSummary,
                    const QString &month = {});

private:
    QByteArray control(const QByteArray &method, const QString &path, const QJsonObject &body);
    bool startOn(const QString &port, const QStringList &extraArgs);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl;
    QString m_tlsBaseUrl;
    QString m_port;
    QStringList m_extraArgs;
};
