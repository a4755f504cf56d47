#pragma once

#include "attendance/attendancerecord.h"

#include <QCoroTask>
#include <QDate>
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

// The local table of check-ins and check-outs and its single owner (one per process, built by
// main()).
//
// The file "attendance.db" lies in the data folder given at construction (--data-dir or the
// per-user local app data folder). It is opened in WAL mode with synchronous=FULL, so a row is on disk
// when insertRecord() answers: a process killed right after keeps it, and so does a power loss.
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
    // Added to the table above (to files of the first version when they are opened): set
    // before a record is sent, so a run after a kill can ask the server whether it kept it.
    static inline const QString addSendingColumn =
        QStringLiteral("ALTER TABLE attendance ADD COLUMN sending INTEGER NOT NULL DEFAULT 0");
    static constexpr int schemaVersion = 2;

    enum class Access { Open, Insert, Read, Update };

    // Every access to the file passes the gate, which may hold it back or fail it; this is
    // how a broken or slow disk is brought about on purpose. The app runs without one.
    class AccessGate
    {
    public:
        virtual ~AccessGate() = default;
        // An error text fails the access with it; nothing lets it through.
        virtual QCoro::Task<std::optional<QString>> pass(Access access) = 0;
    };

    explicit AttendanceDatabase(QString dataDir, AccessGate *gate = nullptr);
    ~AttendanceDatabase();
    AttendanceDatabase(const AttendanceDatabase &) = delete;
    AttendanceDatabase &operator=(const AttendanceDatabase &) = delete;

    QString dataDirectory() const { return m_dataDir; }

    // The open handle, opening the file on first use; callers during an open share its outcome.
    QCoro::Task<DbResult<QSqlDatabase>> database();
    // The new row id. A missing table is created again and the insert retried once.
    QCoro::Task<DbResult<qint64>> insertRecord(AttendanceRecord record);
    // Rows with is_synced = 0 in storage order (oldest first); empty on any error. A row whose
    // timestamp cannot be read is left out (one printed line) and left untouched.
    QCoro::Task<QList<AttendanceRecord>> getUnsyncedRecords();
    // One employee's rows of the latest day before `day` that has any, and of every day from
    // then on, oldest first. A row whose timestamp cannot be read is left out (one printed line).
    QCoro::Task<DbResult<QList<AttendanceRecord>>> getRecentRecords(QString employeeId, QDate day);
    // Rows changed (0 or 1); 0 on any error. Not synced to disk on its own (the next durable
    // commit takes it along): a mark lost to a power cut leaves the record "being sent", and the
    // next run looks it up on the server instead of sending it again.
    QCoro::Task<int> markAsSynced(qint64 id);
    // Sets the durable "being sent" mark (committed before it returns); rows changed, 0 on any
    // error. The mark stays until the record is synced: it only says that a request went out.
    QCoro::Task<int> markAsBeingSent(qint64 id);

private:
    struct OpenAttempt;

    QCoro::Task<DbResult<QSqlDatabase>> initDB();
    DbResult<bool> createDB(QSqlDatabase &db, int version);
    // Brings a table of an earlier version to the current columns.
    DbResult<bool> upgradeTable(QSqlDatabase &db);
    enum class Commit { Durable, Lazy };
    QCoro::Task<int> setFlag(qint64 id, QString column, QString errorPrefix, Commit commit);
    // Runs a SELECT with bound values.
    QCoro::Task<DbResult<QList<QVariantMap>>> select(QString sql, QVariantList values);
    // The rows that read; each one that does not is printed with the prefix and left out.
    static QList<AttendanceRecord> recordsOf(const QList<QVariantMap> &rows, const QString &skipPrefix);
    DbResult<qint64> insertMap(QSqlDatabase &db, const QVariantMap &values);
    QCoro::Task<std::optional<QString>> passGate(Access access);
    void closeHandle();

    QString m_dataDir;
    AccessGate *m_gate;
    // The handle's connection name, one per database object.
    QString m_connectionName;
    std::optional<QSqlDatabase> m_database;
    bool m_isInitializing = false;
    std::shared_ptr<OpenAttempt> m_initCompleter;
};
