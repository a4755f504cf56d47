#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

class Database;

// A reply value that a test has set for one employee in place of the one the server would
// work out (the leave balance, the attendance summary).
namespace ReplyOverride {

inline const QString balance = QStringLiteral("balance");
// The summary for ranges starting in month ("yyyy-MM"), or for every range when month is empty.
QString summary(const QString &month = {});

std::optional<QJsonValue> find(Database &database, const QString &employeeId, const QString &name);
// Keeps value for the employee; null removes it. False when the database refused.
bool store(Database &database, const QString &employeeId, const QString &name, const QJsonValue &value);

} // namespace ReplyOverride
