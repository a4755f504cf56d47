#pragma once

#include "attendancerecord.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

// A value or the text of what went wrong; the database's "results, not exceptions".
template <typename T> struct DbResult
{
    std::optional<T> value;
    QString error;

    bool ok() const { return value.has_value(); }
    static DbResult success(T v) { return {std::move(v), {}}; }
    static DbResult failure(QString e) { return {std::nullopt, std::move(e)}; }
};

// The local table of check-ins and check-outs and its single owner.
//
// The file "attendance.db" lies in the per-user data folder (AppServices::dataDir: --data-dir or
// the per-user app data folder), set once at start with setDataDirectory(). It is opened in WAL
// mode with synchronous=FULL, so a row is on disk when insertRecord() answers: a process killed
// right after keeps it, and so does a power loss.
class AttendanceDatabase
{
public:
    static inline const QString fileName = QStringLiteral("attendance.db");
    static inline const QString createStatement = QStringLiteral("CREATE TABLE IF NOT EXISTS attendance(\n"
                                                                 "id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                                                 "employee_id TEXT NOT NULL,\n"
                                                                 "type TEXT NOT NULL,\n"
                                                                 "timestamp TEXT NOT NULL,\n"
                                                                 "is_synced INTEGER NOT NULL\n"
                                                                 ")");
    static constexpr int schemaVersion = 1;

    // The one instance, created on first use.
    static AttendanceDatabase &instance();

    // Where attendance.db lies. Call before the first use (main() passes AppServices::dataDir);
    // without it the per-user app data folder is used. Takes effect at the next open.
    static void setDataDirectory(const QString &dir);
    static QString dataDirectory();

    // Tests: close the handle and return to the state of a fresh process (data folder kept).
    static void resetForTests();
    // Tests: make the n-th access from now on (1 = the next) fail with an injected error.
    // An access is one open, insert, read or update. 0 disarms.
    static void failAccessForTests(int n);
    // Tests: let every open wait this long before touching the file, so callers can pile up.
    static void setOpenDelayForTests(std::chrono::milliseconds delay);
    // Tests: how many times the file has been opened since the last reset.
    static int openCountForTests();

    // The open handle, opening the file on first use; callers during an open share its outcome.
    QCoro::Task<DbResult<QSqlDatabase>> database();
    // The new row id. A missing table is created again and the insert retried once.
    QCoro::Task<DbResult<qint64>> insertRecord(AttendanceRecord record);
    // Rows with is_synced = 0 in storage order (oldest first); empty on any error.
    QCoro::Task<QList<AttendanceRecord>> getUnsyncedRecords();
    // Rows changed (0 or 1); 0 on any error.
    QCoro::Task<int> markAsSynced(qint64 id);

    // The connection name of the handle (one per process).
    static inline const QString connectionName = QStringLiteral("vorlane_attendance");

private:
    struct OpenAttempt;

    AttendanceDatabase();
    QCoro::Task<DbResult<QSqlDatabase>> initDB();
    DbResult<bool> createDB(QSqlDatabase &db, int version);
    DbResult<qint64> insertMap(QSqlDatabase &db, const QVariantMap &values);
    std::optional<QString> takeInjectedFault();
    void reset();

    std::optional<QSqlDatabase> m_database;
    bool m_isInitializing = false;
    std::shared_ptr<OpenAttempt> m_initCompleter;
    QString m_dataDir;
    int m_accessCount = 0;
    int m_failAt = 0;
    int m_openCount = 0;
    std::chrono::milliseconds m_openDelay{0};
};
