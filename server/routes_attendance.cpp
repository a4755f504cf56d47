/*
 * Registers the attendance endpoints: a ping, recording a check-in or check-out from a form body,
 * listing one employee's entries, and reporting an employee's shift start. Each handler checks its
 * input before touching the database. It answers with a JSON object whose status is "success", or
 * with an errorReply.
 */
#include "database.h"
#include "router.h"
#include "routes.h"
#include "timestamps.h"

#include <QJsonArray>

namespace {

HttpReply markAttendance(Database &database, const HttpRequest &request)
{
    const TextPairs form = parseUrlEncoded(request.body);
    const QString employeeId = pairValue(form, QStringLiteral("employee_id"));
    const QString type = pairValue(form, QStringLiteral("type"));
    // Checks run in this order: missing id, bad type, bad timestamp, unknown employee. A request
    // with several problems gets the first one.
    if (employeeId.isEmpty())
        return errorReply(400, QStringLiteral("Missing field: employee_id"));
    if (type != QLatin1String("time_in") && type != QLatin1String("time_out"))
        return errorReply(400, QStringLiteral("Field type must be time_in or time_out"));

    // A queued tap keeps the moment it was made; a late check-in comes without one and is stamped here.
    QString timestamp = timestampText(QDateTime::currentDateTime());
    // Presence is what decides, so a timestamp field sent empty is checked by parseTimestamp
    // rather than replaced with the current time.
    if (hasPair(form, QStringLiteral("timestamp"))) {
        timestamp = pairValue(form, QStringLiteral("timestamp"));
        if (!parseTimestamp(timestamp))
            return errorReply(400, QStringLiteral("Invalid timestamp: ") + timestamp);
    }
    if (!database.findEmployee(employeeId))
        return errorReply(404, QStringLiteral("Unknown employee: ") + employeeId);

    const QString description = pairValue(form, QStringLiteral("description"));
    // An empty description is stored as NULL, which getLogs turns back into JSON null. received_at
    // records when the request arrived, apart from the timestamp the client claimed.
    const auto id =
        database.insert(QStringLiteral("INSERT INTO attendance (employee_id, type, timestamp,"
                                       " description, received_at) VALUES (?, ?, ?, ?, ?)"),
                        {employeeId, type, timestamp, description.isEmpty() ? QVariant() : description,
                         timestampText(QDateTime::currentDateTime())});
    if (!id)
        return errorReply(500, QStringLiteral("Could not store the attendance entry"));
    return jsonReply(
        {{"status", "success"},
         {"message", type == QLatin1String("time_in") ? "Check-in recorded" : "Check-out recorded"},
         {"id", *id},
         {"timestamp", timestamp}});
}

HttpReply getLogs(Database &database, const HttpRequest &request)
{
    const QString employeeId = request.queryValue(QStringLiteral("employee_id"));
    if (employeeId.isEmpty())
        return errorReply(400, QStringLiteral("Missing query parameter: employee_id"));
    // Sorting with 'T' replaced by a space makes entries written in either form order together; id
    // breaks ties in insertion order.
    const auto rows = database.select(QStringLiteral("SELECT id, employee_id, type, timestamp, description"
                                                     " FROM attendance WHERE employee_id = ?"
                                                     " ORDER BY replace(timestamp, 'T', ' '), id"),
                                      {employeeId});
    if (!rows)
        return errorReply(500, QStringLiteral("Could not read the attendance log"));
    QJsonArray data;
    for (const QVariantMap &row : *rows) {
        const QString timestamp = row.value("timestamp").toString();
        // A stored timestamp that does not parse is shown unchanged in formatted_time.
        const auto moment = parseTimestamp(timestamp);
        data.append(QJsonObject{{"id", row.value("id").toLongLong()},
                                {"employee_id", row.value("employee_id").toString()},
                                {"type", row.value("type").toString()},
                                {"timestamp", timestamp},
                                {"formatted_time", moment ? formattedTime(*moment) : timestamp},
                                {"description", row.value("description").isNull()
                                                    ? QJsonValue()
                                                    : QJsonValue(row.value("description").toString())}});
    }
    return jsonReply({{"status", "success"}, {"data", data}});
}

HttpReply getShiftTime(Database &database, const HttpRequest &request)
{
    // This endpoint takes the employee in the parameter user, not employee_id.
    const QString employeeId = request.queryValue(QStringLiteral("user"));
    if (employeeId.isEmpty())
        return errorReply(400, QStringLiteral("Missing query parameter: user"));
    // An unknown employee gives 404.
    const auto employee = database.findEmployee(employeeId);
    if (!employee)
        return errorReply(404, QStringLiteral("No shift known for employee ") + employeeId);
    return jsonReply({{"status", "success"}, {"time_in", employee->shiftStart}});
}

} // namespace

void addAttendanceRoutes(Router &router, Database &database)
{
    router.add("GET", QStringLiteral("/api/ping.php"), [](const HttpRequest &) {
        return jsonReply({{"status", "success"}, {"message", "pong"}});
    });
    router.add("POST", QStringLiteral("/api/mark_attendance.php"),
               [&database](const HttpRequest &request) { return markAttendance(database, request); });
    router.add("GET", QStringLiteral("/api/get_logs.php"),
               [&database](const HttpRequest &request) { return getLogs(database, request); });
    router.add("GET", QStringLiteral("/api/get_shift_time.php"),
               [&database](const HttpRequest &request) { return getShiftTime(database, request); });
}
