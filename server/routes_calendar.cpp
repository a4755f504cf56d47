/*
 * Registers five GET routes that read one employee's calendar data, chosen by the "user" query
 * parameter. Four of them share listReply, each bound to its own SQL with a single placeholder, so
 * every list is filtered to that employee and ordered by from_date, then id. The leave-balance
 * route first asks ReplyOverride for a stored balance. Only when none is found does it compute
 * used leave from approved requests. Both paths answer 400 when user is empty and 500 when the
 * read fails.
 */
#include "database.h"
#include "replyoverrides.h"
#include "router.h"
#include "routes.h"

#include <QJsonArray>

namespace {

// The four per-day lists share one shape: {"status":"success","data":[rows as objects]}.
HttpReply listReply(Database &database, const HttpRequest &request, const QString &sql)
{
    // The employee id comes only from the query string, and an empty or absent "user" returns
    // before any SQL runs.
    const QString employeeId = request.queryValue(QStringLiteral("user"));
    if (employeeId.isEmpty())
        return errorReply(400, QStringLiteral("Missing query parameter: user"));
    // The one bind fills the single "?" in each route's SQL; an employee with no rows still gets
    // success with an empty data array.
    const auto rows = database.select(sql, {employeeId});
    if (!rows)
        return errorReply(500, QStringLiteral("Could not read the calendar data"));
    QJsonArray data;
    // Each row map becomes an object keyed by the selected column names, so each route's SELECT
    // list fixes its reply shape.
    for (const QVariantMap &row : *rows)
        data.append(QJsonObject::fromVariantMap(row));
    return jsonReply({{"status", "success"}, {"data", data}});
}

HttpReply leaveBalance(Database &database, const HttpRequest &request)
{
    const QString employeeId = request.queryValue(QStringLiteral("user"));
    if (employeeId.isEmpty())
        return errorReply(400, QStringLiteral("Missing query parameter: user"));
    // A found override replaces the computed balance entirely: its stored object is the only array
    // element, with employee_id set to the requested id.
    if (const auto set = ReplyOverride::find(database, employeeId, ReplyOverride::balance)) {
        QJsonObject balance = set->toObject();
        balance.insert(QStringLiteral("employee_id"), employeeId);
        return jsonReply({{"status", "success"}, {"data", QJsonArray{balance}}});
    }
    // Remaining leave follows from the approved requests, so it never drifts from them.
    const auto rows = database.select(
        QStringLiteral(
            "SELECT b.employee_id, b.total_annual_leave,"
            " COALESCE((SELECT SUM(no_of_leaves) FROM leave_requests r WHERE r.employee_id = b.employee_id"
            " AND lower(r.final_status) = 'approved'), 0) AS used_annual_leave"
            " FROM leave_balance b WHERE b.employee_id = ?"),
        {employeeId});
    // An employee without a leave_balance row gets an empty data array, not 404.
    if (!rows)
        return errorReply(500, QStringLiteral("Could not read the leave balance"));
    QJsonArray data;
    for (const QVariantMap &row : *rows) {
        // Example: total 18 and used 20 give remaining 0 through qMax, while used_annual_leave
        // still reports 20.
        const qint64 total = row.value("total_annual_leave").toLongLong();
        const qint64 used = row.value("used_annual_leave").toLongLong();
        data.append(QJsonObject{{"employee_id", row.value("employee_id").toString()},
                                {"total_annual_leave", total},
                                {"used_annual_leave", used},
                                {"remaining_annual_leave", qMax<qint64>(0, total - used)}});
    }
    return jsonReply({{"status", "success"}, {"data", data}});
}

} // namespace

void addCalendarRoutes(Router &router, Database &database)
{
    const auto addList = [&](const QString &path, const QString &sql) {
        // sql is captured by value because addList's argument ends with the call; database is
        // captured by reference and must outlive the router.
        router.add("GET", path, [&database, sql](const HttpRequest &request) {
            return listReply(database, request, sql);
        });
    };
    addList(QStringLiteral("/api/get_schedules.php"),
            QStringLiteral("SELECT id, employee_id, description, from_date, to_date FROM schedules"
                           " WHERE employee_id = ? ORDER BY from_date, id"));
    addList(QStringLiteral("/api/get_off_days.php"),
            QStringLiteral("SELECT id, employee_id, day_off, from_date, to_date FROM off_days"
                           " WHERE employee_id = ? ORDER BY from_date, id"));
    addList(QStringLiteral("/api/get_alternate_off.php"),
            QStringLiteral("SELECT id, employee_id, alternate_Date, from_date, to_date FROM alternate_off"
                           " WHERE employee_id = ? ORDER BY from_date, id"));
    addList(
        QStringLiteral("/api/get_annual_leave.php"),
        QStringLiteral("SELECT id, employee_id, from_date, to_date, no_of_leaves, description, final_status"
                       " FROM leave_requests WHERE employee_id = ? ORDER BY from_date, id"));
    router.add("GET", QStringLiteral("/api/annual_leave.php"),
               [&database](const HttpRequest &request) { return leaveBalance(database, request); });
}
