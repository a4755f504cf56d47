/*
 * Keeps the app's local SQLite attendance table, opened lazily through coroutines. database()
 * opens the connection once via initDB, which sets WAL with full sync, creates or upgrades the
 * table according to user_version, and caches the handle. Callers that arrive while an open is
 * running wait on a shared OpenAttempt and get its outcome. Each operation gets the handle first,
 * then asks the optional AccessGate; a returned text fails the operation with that text. Failures
 * are printed through Diagnostics and returned as DbResult errors, as zero, or as empty lists.
 */
#include "attendance/attendancedatabase.h"

#include "core/diagnostics.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <coroutine>
#include <vector>

// The outcome of one open attempt, shared by everyone who asked for the handle while it ran
// Awaiting it suspends until the opener settles it.
struct AttendanceDatabase::OpenAttempt
{
    // settled is set before waiters resume, so anyone who awaits later completes at once through
    // await_ready.
    bool settled = false;
    DbResult<QSqlDatabase> result;
    std::vector<std::coroutine_handle<>> waiters;

    void settle(DbResult<QSqlDatabase> outcome)
    {
        settled = true;
        result = std::move(outcome);
        // The waiter list is moved out before resuming, so a resumed coroutine cannot change the
        // vector being walked.
        const auto toResume = std::exchange(waiters, {});
        for (const auto handle : toResume)
            handle.resume();
    }

    struct Awaiter
    {
        std::shared_ptr<OpenAttempt> attempt;
        bool await_ready() const noexcept { return attempt->settled; }
        // Suspended coroutines are resumed inside settle, on the opener's call stack.
        void await_suspend(std::coroutine_handle<> handle) { attempt->waiters.push_back(handle); }
        // Each waiter gets its own copy of the shared result.
        DbResult<QSqlDatabase> await_resume() const { return attempt->result; }
    };
};

namespace {
QString errorText(const QSqlError &error)
{
    return error.text().trimmed();
}
} // namespace

// The connection name holds this object's address in hex, so two instances never share a Qt
// connection name.
AttendanceDatabase::AttendanceDatabase(QString dataDir, AccessGate *gate)
    : m_dataDir(std::move(dataDir)), m_gate(gate),
      m_connectionName(QStringLiteral("vorlane_attendance_%1").arg(quintptr(this), 0, 16)),
      m_initCompleter(std::make_shared<OpenAttempt>())
{}

AttendanceDatabase::~AttendanceDatabase()
{
    closeHandle();
}

// The cached handle is dropped and the local copy scoped first. removeDatabase needs every
// QSqlDatabase copy of the connection gone, or it warns that the connection is still in use.
void AttendanceDatabase::closeHandle()
{
    m_database.reset();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QCoro::Task<std::optional<QString>> AttendanceDatabase::passGate(Access access)
{
    // Without a gate every access passes.
    if (!m_gate)
        co_return std::nullopt;
    co_return co_await m_gate->pass(access);
}

QCoro::Task<DbResult<QSqlDatabase>> AttendanceDatabase::database()
{
    // Once opened, the cached handle is returned without awaiting anything.
    if (m_database)
        co_return DbResult<QSqlDatabase>::success(*m_database);

    // A second caller during an open joins the current attempt and gets the same outcome instead
    // of opening again.
    if (m_isInitializing) {
        // A named awaiter: GCC 12 mishandles a temporary awaiter object in a co_await operand.
        OpenAttempt::Awaiter waitForOpen{m_initCompleter};
        DbResult<QSqlDatabase> shared = co_await waitForOpen;
        if (shared.ok())
            co_return shared;
        co_return DbResult<QSqlDatabase>::failure(QStringLiteral("Database initialization failed: ") +
                                                  shared.error);
    }

    m_isInitializing = true;
    // The attempt is held before initDB because m_initCompleter is replaced afterwards. Callers
    // that joined during initDB are waiting on this same object.
    const std::shared_ptr<OpenAttempt> attempt = m_initCompleter;
    const DbResult<QSqlDatabase> opened = co_await initDB();
    // A fresh completer serves the next open attempt; this one settles its own waiters.
    m_initCompleter = std::make_shared<OpenAttempt>();
    m_isInitializing = false;
    // On failure nothing is cached, so the next call makes a fresh open attempt.
    if (opened.ok())
        m_database = *opened.value;
    // settle runs after the flags and cache are updated. A resumed waiter that calls database()
    // again therefore sees the cached handle and no open in progress.
    attempt->settle(opened);
    if (opened.ok())
        co_return opened;
    co_return DbResult<QSqlDatabase>::failure(QStringLiteral("Database initialization failed: ") +
                                              opened.error);
}

QCoro::Task<DbResult<QSqlDatabase>> AttendanceDatabase::initDB()
{
    const QString dir = m_dataDir;
    const QString path = QDir(dir).filePath(fileName);
    auto fail = [](const QString &error) {
        Diagnostics::print(QStringLiteral("Error initializing database: ") + error);
        return DbResult<QSqlDatabase>::failure(error);
    };
    if (const auto fault = co_await passGate(Access::Open))
        co_return fail(*fault);
    // An empty data folder is refused, so the file is never put in the current directory.
    if (dir.isEmpty() || !QDir().mkpath(dir))
        co_return fail(QStringLiteral("cannot create the data folder ") + dir);

    // A leftover connection under this name, from an earlier failed or closed attempt, is removed
    // before being added again.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        const QString error = errorText(db.lastError()) + QStringLiteral(" (") + path + u')';
        // The handle copy is cleared before removeDatabase for the same reason as in closeHandle.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        co_return fail(error);
    }

    // Durable on return: WAL with a full sync at every commit. The rollback journal costs
    // several fsyncs per commit; synchronous=NORMAL in WAL skips the commit fsync and can lose
    // the last taps on power loss.
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
        const QString error = errorText(pragma.lastError());
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        co_return fail(error);
    }

    // The creation step runs only for a new file (user_version still 0). A file of the first
    // version keeps its rows and gets the columns added since; if that fails it is used as it
    // is (records are then sent without the "being sent" mark) and tried again next start.
    QSqlQuery version(db);
    int userVersion = 0;
    // If the version cannot be read, it counts as 0, which sends the file down the creation path.
    if (version.exec(QStringLiteral("PRAGMA user_version")) && version.next())
        userVersion = version.value(0).toInt();
    if (userVersion == 0) {
        const DbResult<bool> created = createDB(db, schemaVersion);
        if (!created.ok()) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            co_return fail(created.error);
        }
    }
    // For a new file createDB has already run upgradeTable, so the version is written without
    // upgrading again. A failed upgrade leaves the version unchanged.
    if (userVersion < schemaVersion && (userVersion == 0 || upgradeTable(db).ok())) {
        QSqlQuery setVersion(db);
        setVersion.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
    }

    // A failed check is only printed; the opened handle is still returned.
    QSqlQuery check(db);
    if (check.exec(QStringLiteral("SELECT 1")))
        Diagnostics::print(QStringLiteral("Database opened successfully and is working"));
    else
        Diagnostics::print(QStringLiteral("Database opened but failed verification query: ") +
                           errorText(check.lastError()));
    co_return DbResult<QSqlDatabase>::success(db);
}

DbResult<bool> AttendanceDatabase::createDB(QSqlDatabase &db, int /*version*/)
{
    QSqlQuery query(db);
    // After creating the table, upgradeTable adds the sending column if the creation statement did
    // not.
    if (!query.exec(createStatement)) {
        const QString error = errorText(query.lastError());
        Diagnostics::print(QStringLiteral("Error creating database tables: ") + error);
        return DbResult<bool>::failure(error);
    }
    Diagnostics::print(QStringLiteral("Database table created successfully"));
    return upgradeTable(db);
}

DbResult<bool> AttendanceDatabase::upgradeTable(QSqlDatabase &db)
{
    QSqlQuery columns(db);
    if (!columns.exec(QStringLiteral("PRAGMA table_info(attendance)")))
        return DbResult<bool>::failure(errorText(columns.lastError()));
    // Field 1 of each table_info row is the column name. Finding "sending" makes the upgrade a
    // no-op, so it can run any number of times.
    while (columns.next()) {
        if (columns.value(1).toString() == QLatin1String("sending"))
            return DbResult<bool>::success(true);
    }
    QSqlQuery alter(db);
    if (!alter.exec(addSendingColumn)) {
        const QString error = errorText(alter.lastError());
        Diagnostics::print(QStringLiteral("Error upgrading database table: ") + error);
        return DbResult<bool>::failure(error);
    }
    Diagnostics::print(QStringLiteral("Database table upgraded: column sending added"));
    return DbResult<bool>::success(true);
}

DbResult<qint64> AttendanceDatabase::insertMap(QSqlDatabase &db, const QVariantMap &values)
{
    // Column names and bound values both follow columnOrder, and the statement has five
    // placeholders, so the list must name exactly five columns. A key missing from the map binds
    // an empty QVariant.
    const QStringList &columns = AttendanceRecord::columnOrder();
    QSqlQuery query(db);
    const QString sql = QStringLiteral("INSERT INTO attendance (") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (?, ?, ?, ?, ?)");
    if (!query.prepare(sql))
        return DbResult<qint64>::failure(errorText(query.lastError()));
    for (const QString &column : columns)
        query.addBindValue(values.value(column));
    if (!query.exec())
        return DbResult<qint64>::failure(errorText(query.lastError()));
    return DbResult<qint64>::success(query.lastInsertId().toLongLong());
}

QCoro::Task<DbResult<qint64>> AttendanceDatabase::insertRecord(AttendanceRecord record)
{
    // The record is turned into a map before the first await.
    const QVariantMap values = record.toMap();
    DbResult<QSqlDatabase> db = co_await database();
    // The result starts as the open error and is replaced only when the handle was obtained.
    DbResult<qint64> inserted = DbResult<qint64>::failure(db.error);
    if (db.ok()) {
        const auto fault = co_await passGate(Access::Insert);
        inserted = fault ? DbResult<qint64>::failure(*fault) : insertMap(*db.value, values);
    }
    if (inserted.ok())
        co_return inserted;

    Diagnostics::print(QStringLiteral("Error inserting record: ") + inserted.error);
    // Only a missing table leads to recreating it; any other error is returned as it is.
    if (!inserted.error.contains(QLatin1String("no such table")))
        co_return inserted;

    Diagnostics::print(QStringLiteral("Trying to recreate the table"));
    // This normally returns the cached handle; it reopens only if the first open failed.
    db = co_await database();
    if (!db.ok()) {
        Diagnostics::print(QStringLiteral("Error recreating table and inserting: ") + db.error);
        co_return DbResult<qint64>::failure(db.error);
    }
    // The table is created on the open handle and the insert tried exactly once more.
    const DbResult<bool> created = createDB(*db.value, schemaVersion);
    inserted = created.ok() ? insertMap(*db.value, values) : DbResult<qint64>::failure(created.error);
    if (!inserted.ok())
        Diagnostics::print(QStringLiteral("Error recreating table and inserting: ") + inserted.error);
    co_return inserted;
}

QCoro::Task<DbResult<QList<QVariantMap>>> AttendanceDatabase::select(QString sql, QVariantList values)
{
    using Rows = DbResult<QList<QVariantMap>>;
    DbResult<QSqlDatabase> db = co_await database();
    if (!db.ok())
        co_return Rows::failure(db.error);
    if (const auto fault = co_await passGate(Access::Read))
        co_return Rows::failure(*fault);
    QSqlQuery query(*db.value);
    // Forward-only, because the rows are read once from start to end.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        co_return Rows::failure(errorText(query.lastError()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        co_return Rows::failure(errorText(query.lastError()));
    QList<QVariantMap> rows;
    while (query.next()) {
        const QSqlRecord row = query.record();
        QVariantMap map;
        // Each row becomes a map from column name to value.
        for (int i = 0; i < row.count(); ++i)
            map.insert(row.fieldName(i), row.value(i));
        rows.append(map);
    }
    co_return Rows::success(rows);
}

QList<AttendanceRecord> AttendanceDatabase::recordsOf(const QList<QVariantMap> &rows,
                                                      const QString &skipPrefix)
{
    QList<AttendanceRecord> records;
    for (const QVariantMap &row : rows) {
        QString rowError;
        const auto record = AttendanceRecord::fromMap(row, &rowError);
        // One unreadable row must not hold back the others; it stays as it is.
        if (record)
            records.append(*record);
        else
            Diagnostics::print(skipPrefix + QStringLiteral("%1: %2").arg(
                                                row.value(QStringLiteral("id")).toString(), rowError));
    }
    return records;
}

QCoro::Task<QList<AttendanceRecord>> AttendanceDatabase::getUnsyncedRecords()
{
    const QString sql = QStringLiteral("SELECT * FROM attendance WHERE is_synced = ?");
    const QVariantList notSynced{0};
    const DbResult<QList<QVariantMap>> rows = co_await select(sql, notSynced);
    if (!rows.ok()) {
        Diagnostics::print(QStringLiteral("Error getting unsynced records: ") + rows.error);
        co_return QList<AttendanceRecord>{};
    }
    Diagnostics::print(
        QStringLiteral("Retrieved %1 unsynced records from local database").arg(rows.value->size()));
    for (const QVariantMap &row : *rows.value)
        Diagnostics::print(QStringLiteral("Unsynced record: ID=%1, type=%2, timestamp=%3")
                               .arg(row.value(QStringLiteral("id")).toString(),
                                    row.value(QStringLiteral("type")).toString(),
                                    row.value(QStringLiteral("timestamp")).toString()));
    // A failed query returns an empty list here, the same as having no unsynced records.
    co_return recordsOf(*rows.value, QStringLiteral("Skipping unsynced record ID="));
}

QCoro::Task<DbResult<QList<AttendanceRecord>>> AttendanceDatabase::getRecentRecords(QString employeeId,
                                                                                    QDate day)
{
    // Timestamps are written as "yyyy-MM-ddT...", so a day's rows are the texts from its date
    // up to the next one's.
    const QString dayText = day.toString(Qt::ISODate);
    // The lower bound is the date part (the first 10 characters) of the employee's latest
    // timestamp before day, or day itself when there is none. If their last earlier row was three
    // days back, the whole of that day is returned too. There is no upper bound, so later rows are
    // included.
    const QString sql =
        QStringLiteral("SELECT * FROM attendance WHERE employee_id = ? AND timestamp >= COALESCE("
                       "(SELECT substr(MAX(timestamp), 1, 10) FROM attendance"
                       " WHERE employee_id = ? AND timestamp < ?), ?) ORDER BY id");
    // The values follow the placeholders: employee, employee and day for the subquery, then day
    // again as the fallback.
    const QVariantList values{employeeId, employeeId, dayText, dayText};
    const DbResult<QList<QVariantMap>> rows = co_await select(sql, values);
    if (!rows.ok()) {
        Diagnostics::print(QStringLiteral("Error getting recent records: ") + rows.error);
        co_return DbResult<QList<AttendanceRecord>>::failure(rows.error);
    }
    co_return DbResult<QList<AttendanceRecord>>::success(
        recordsOf(*rows.value, QStringLiteral("Skipping record ID=")));
}

QCoro::Task<int> AttendanceDatabase::markAsSynced(qint64 id)
{
    // The synced flag commits with synchronous=NORMAL, and the sending flag with FULL.
    return setFlag(id, QStringLiteral("is_synced"), QStringLiteral("Error marking record as synced: "),
                   Commit::Lazy);
}

QCoro::Task<int> AttendanceDatabase::markAsBeingSent(qint64 id)
{
    return setFlag(id, QStringLiteral("sending"), QStringLiteral("Error marking record as being sent: "),
                   Commit::Durable);
}

// column is one of ours, never outside text.
QCoro::Task<int> AttendanceDatabase::setFlag(qint64 id, QString column, QString errorPrefix, Commit commit)
{
    DbResult<QSqlDatabase> db = co_await database();
    QString error = db.error;
    if (db.ok()) {
        if (const auto fault = co_await passGate(Access::Update)) {
            error = *fault;
        } else {
            // One fsync per commit is most of a synced record's local cost; this one may wait.
            QSqlQuery pragma(*db.value);
            const bool lazy =
                commit == Commit::Lazy && pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            QSqlQuery query(*db.value);
            // The column name is joined into the SQL text because names cannot be bound; the value
            // 1 and the id are bound.
            bool done = query.prepare(u"UPDATE attendance SET " + column + u" = ? WHERE id = ?");
            if (done) {
                query.addBindValue(1);
                query.addBindValue(id);
                done = query.exec();
            }
            // Every other commit stays durable.
            if (lazy && !pragma.exec(QStringLiteral("PRAGMA synchronous=FULL")))
                Diagnostics::print(u"Could not make commits durable again: " + errorText(pragma.lastError()));
            // Returns the number of rows changed. An id that does not exist gives 0, the same as a
            // failure.
            if (done)
                co_return query.numRowsAffected();
            error = errorText(query.lastError());
        }
    }
    Diagnostics::print(errorPrefix + error);
    // Every failure, whether at open, at the gate or in the update, ends as 0 after printing.
    co_return 0;
}
