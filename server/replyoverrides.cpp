/*
 * Keeps per-employee reply overrides as JSON text in the reply_overrides table, keyed by employee
 * and name, and reads them back for the routes.
 */
#include "replyoverrides.h"

#include "database.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ReplyOverride {

// A month gives "summary " followed by it, and an empty month gives just "summary", so the two
// kinds of key never collide.
QString summary(const QString &month)
{
    return month.isEmpty() ? QStringLiteral("summary") : QStringLiteral("summary ") + month;
}

std::optional<QJsonValue> find(Database &database, const QString &employeeId, const QString &name)
{
    const auto rows = database.select(
        QStringLiteral("SELECT value FROM reply_overrides WHERE employee_id = ? AND name = ?"),
        {employeeId, name});
    // A missing row and a failed query both give nullopt, so the caller falls back to the computed
    // value.
    if (!rows || rows->isEmpty())
        return std::nullopt;
    // Stored inside an array, so that any JSON value (a number, a text) round-trips.
    return QJsonDocument::fromJson(rows->first().value("value").toString().toUtf8()).array().first();
}

// A null value deletes the row. Any other value is wrapped in a one-element array and written with
// INSERT OR REPLACE. The result is true whenever the statement ran, even when nothing was deleted.
bool store(Database &database, const QString &employeeId, const QString &name, const QJsonValue &value)
{
    if (value.isNull())
        return database
            .execute(QStringLiteral("DELETE FROM reply_overrides WHERE employee_id = ? AND name = ?"),
                     {employeeId, name})
            .has_value();
    const QString text = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return database
        .execute(QStringLiteral(
                     "INSERT OR REPLACE INTO reply_overrides (employee_id, name, value) VALUES (?, ?, ?)"),
                 {employeeId, name, text})
        .has_value();
}

} // namespace ReplyOverride
