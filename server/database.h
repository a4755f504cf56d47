#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

struct Employee
{
    QString employeeId;
    QString username;
    QString email;
    QString firstname;
    QString lastname;
    QString shiftStart; // "HH:mm:ss"
    QString passwordHash;
};

using Rows = QList<QVariantMap>;

// The server's SQLite store. Failed statements are reported on stderr and give an empty optional.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // An empty path keeps everything in memory.
    bool open(const QString &path, QString *errorString);

    std::optional<Rows> select(const QString &sql, const QVariantList &binds = {});
    std::optional<qint64> insert(const QString &sql, const QVariantList &binds = {});
    std::optional<int> execute(const QString &sql, const QVariantList &binds = {});

    std::optional<Employee> findEmployee(const QString &employeeId);
    // Sign-in accepts the employee ID or the username.
    std::optional<Employee> findEmployeeByLogin(const QString &login);
    bool addEmployee(const Employee &employee, const QString &password);

private:
    std::optional<Employee> firstEmployee(const QString &where, const QVariantList &binds);

    QString m_connectionName;
};
