#include "database.h"

#include "password.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace {

// Every statement uses IF NOT EXISTS, so opening an existing file keeps its tables and rows.
const char *const schema[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS employees (id INTEGER PRIMARY KEY, employee_id TEXT NOT NULL UNIQUE,"
    " username TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, email TEXT NOT NULL DEFAULT '',"
    " firstname TEXT NOT NULL DEFAULT '', lastname TEXT NOT NULL DEFAULT '',"
    " shift_start TEXT NOT NULL DEFAULT '09:00:00')",
    "CREATE TABLE IF NOT EXISTS login_log (id INTEGER PRIMARY KEY AUTOINCREMENT, employee_id TEXT NOT NULL,"
    " user_name TEXT NOT NULL, pc_name TEXT NOT NULL, ip_address TEXT NOT NULL, login_status TEXT NOT NULL,"
    " auth_method TEXT NOT NULL, attempted_credentials TEXT, description TEXT, original_timestamp TEXT,"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, employee_id TEXT NOT NULL,"
    " type TEXT NOT NULL, timestamp TEXT NOT NULL, description TEXT, received_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS schedules (id INTEGER PRIMARY KEY AUTOINCREMENT, employee_id TEXT NOT NULL,"
    " description TEXT NOT NULL, from_date TEXT NOT NULL, to_date TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS off_days (id INTEGER PRIMARY KEY AUTOINCREMENT, employee_id TEXT NOT NULL,"
    " day_off TEXT NOT NULL, from_date TEXT NOT NULL, to_date TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS alternate_off (id INTEGER PRIMARY KEY AUTOINCREMENT, employee_id TEXT NOT "
    "NULL,"
    " alternate_Date TEXT NOT NULL, from_date TEXT NOT NULL, to_date TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS leave_requests (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " employee_id TEXT NOT NULL, first_name TEXT NOT NULL, last_name TEXT NOT NULL, from_date TEXT NOT NULL,"
    " to_date TEXT NOT NULL, no_of_leaves INTEGER NOT NULL, description TEXT NOT NULL,"
    " final_status TEXT NOT NULL DEFAULT 'Pending', created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS leave_balance (employee_id TEXT PRIMARY KEY, total_annual_leave INTEGER NOT "
    "NULL)",
    // Replies set by tests through /__control/calendar: one JSON value per employee and name.
    "CREATE TABLE IF NOT EXISTS reply_overrides (employee_id TEXT NOT NULL, name TEXT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (employee_id, name))",
};

void report(const QSqlQuery &query)
{
    std::fprintf(stderr, "database error: %s (%s)\n", qPrintable(query.lastError().text()),
                 qPrintable(query.lastQuery()));
}

} // namespace

Database::Database() : m_connectionName(QStringLiteral("vorlane-devserver")) {}

// database(name, false) fetches the connection without opening it. The name is then freed in Qt's
// connection registry.
Database::~Database()
{
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::open(const QString &path, QString *errorString)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // An empty path gives an in-memory database, which is lost when the connection closes.
    db.setDatabaseName(path.isEmpty() ? QStringLiteral(":memory:") : path);
    if (!db.open()) {
        *errorString = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    // Durability against power loss is not worth an fsync per request for a development server.
    for (const char *pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
        if (!query.exec(QString::fromLatin1(pragma))) {
            *errorString = query.lastError().text();
            return false;
        }
    }
    for (const char *statement : schema) {
        if (!query.exec(QString::fromLatin1(statement))) {
            *errorString = query.lastError().text();
            return false;
        }
    }
    // A real write: SQLite opens a read-only file without complaint and only fails on the first write.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('last_opened', ?)"));
    // Stores the open time under last_opened, replacing any earlier value.
    query.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
    if (!query.exec()) {
        *errorString = query.lastError().text();
        return false;
    }
    return true;
}

// Each row becomes a map from column name to value. No rows gives an empty list, which callers can
// tell apart from the empty optional of a failed query.
std::optional<Rows> Database::select(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(sql);
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec()) {
        report(query);
        return std::nullopt;
    }
    Rows rows;
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        rows.append(row);
    }
    return rows;
}

std::optional<qint64> Database::insert(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(sql);
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec()) {
        report(query);
        return std::nullopt;
    }
    // This is the rowid of the inserted row, as SQLite reports it.
    return query.lastInsertId().toLongLong();
}

// Returns the affected row count. For statements such as BEGIN that count carries no meaning, and
// CalendarUpdate tests only whether a value came back.
std::optional<int> Database::execute(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(sql);
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec()) {
        report(query);
        return std::nullopt;
    }
    return query.numRowsAffected();
}

std::optional<Employee> Database::findEmployee(const QString &employeeId)
{
    return firstEmployee(QStringLiteral("employee_id = ?"), {employeeId});
}

std::optional<Employee> Database::findEmployeeByLogin(const QString &login)
{
    // A match on employee_id wins over a username match. Take login 1001, equal to one employee's
    // employee_id and another's username: the first row sorts by 1 and the second by 0 under DESC,
    // and LIMIT 1 keeps the first.
    return firstEmployee(QStringLiteral("employee_id = ? OR username = ? ORDER BY employee_id = ? DESC"),
                         {login, login, login});
}

bool Database::addEmployee(const Employee &employee, const QString &password)
{
    // An empty hash from hashPassword counts as a failure, and nothing is inserted.
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return false;
    // A duplicate employee_id or username breaks a UNIQUE constraint, so insert reports it and
    // this returns false. Fields bound as NULL take the defaults through COALESCE.
    return insert(
               QStringLiteral("INSERT INTO employees (employee_id, username, password_hash, email, firstname,"
                              " lastname, shift_start) VALUES (?, ?, ?, COALESCE(?, ''), COALESCE(?, ''), "
                              "COALESCE(?, ''),"
                              " COALESCE(?, '09:00:00'))"),
               {employee.employeeId, employee.username, hash, employee.email, employee.firstname,
                employee.lastname, employee.shiftStart})
        .has_value();
}

// where is pasted after WHERE and may carry an ORDER BY, because LIMIT 1 is appended after it.
// Values go in only through binds.
std::optional<Employee> Database::firstEmployee(const QString &where, const QVariantList &binds)
{
    const auto rows =
        select(QStringLiteral("SELECT employee_id, username, email, firstname, lastname, shift_start,"
                              " password_hash FROM employees WHERE ") +
                   where + QStringLiteral(" LIMIT 1"),
               binds);
    if (!rows || rows->isEmpty())
        return std::nullopt;
    const QVariantMap &row = rows->first();
    // The Employee is built by position, so this order must follow the order of Employee's
    // members.
    return Employee{row.value("employee_id").toString(),  row.value("username").toString(),
                    row.value("email").toString(),        row.value("firstname").toString(),
                    row.value("lastname").toString(),     row.value("shift_start").toString(),
                    row.value("password_hash").toString()};
}
