/*
 * Accepts a JSON leave request, validates it and stores it with final_status "Pending". The checks
 * run in a fixed order: body shape, required text fields, date format and order, the day count,
 * then whether the employee exists. The first failure decides the error. On success it answers 201
 * with the stored values and the new row id.
 */
#include "database.h"
#include "router.h"
#include "routes.h"
#include "timestamps.h"

namespace {

HttpReply insertLeave(Database &database, const HttpRequest &request)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return errorReply(400, QStringLiteral("Request body must be a JSON object"));
    // no_of_leaves is absent from this list because it is checked as a whole number further down.
    const QString missing = firstMissingText(
        *body, {"employee_id", "first_name", "last_name", "from_date", "to_date", "description"});
    if (!missing.isEmpty())
        return errorReply(400, QStringLiteral("Missing field: ") + missing);
    const auto from = parseDate(body->value("from_date").toString());
    const auto to = parseDate(body->value("to_date").toString());
    if (!from || !to)
        return errorReply(400, QStringLiteral("Dates must read yyyy-MM-dd"));
    if (*to < *from)
        return errorReply(400, QStringLiteral("to_date lies before from_date"));
    const auto days = integerValue(body->value("no_of_leaves"));
    if (!days || *days < 1)
        return errorReply(400, QStringLiteral("no_of_leaves must be a positive whole number"));
    // The range counts both ends: Monday to Wednesday gives daysTo 2, so at most 3 days. Fewer are
    // accepted, for example to leave out a day off inside the range.
    if (*days > from->daysTo(*to) + 1)
        return errorReply(400, QStringLiteral("no_of_leaves exceeds the days of the range"));
    const QString employeeId = body->value("employee_id").toString();
    if (!database.findEmployee(employeeId))
        return errorReply(404, QStringLiteral("Unknown employee: ") + employeeId);

    // Only the description is trimmed; the names are stored as sent.
    const QString description = body->value("description").toString().trimmed();
    // A new request starts as Pending, and the balance and status routes count only approved rows,
    // so storing it changes neither until it is approved.
    const auto id = database.insert(
        QStringLiteral(
            "INSERT INTO leave_requests (employee_id, first_name, last_name, from_date, to_date,"
            " no_of_leaves, description, final_status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {employeeId, body->value("first_name").toString(), body->value("last_name").toString(),
         dateText(*from), dateText(*to), *days, description, QStringLiteral("Pending"),
         timestampText(QDateTime::currentDateTime())});
    if (!id)
        return errorReply(500, QStringLiteral("Could not store the leave request"));
    return jsonReply({{"status", "success"},
                      {"message", "Leave request submitted successfully"},
                      {"data", QJsonObject{{"id", *id},
                                           {"employee_id", employeeId},
                                           {"from_date", dateText(*from)},
                                           {"to_date", dateText(*to)},
                                           {"no_of_leaves", *days},
                                           {"description", description},
                                           {"final_status", "Pending"}}}},
                     201);
}

} // namespace

void addLeaveRoutes(Router &router, Database &database)
{
    router.add("POST", QStringLiteral("/api/insert_Al.php"),
               [&database](const HttpRequest &request) { return insertLeave(database, request); });
}
