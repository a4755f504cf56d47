/*
 * Serves the sign-in flow: a GET reachability probe, a credential check, login-log insertion, and
 * two operations that take a log row id. login looks the employee up by login name and checks the
 * password against the stored hash. recordLogin validates login_status and auth_method against
 * fixed lists, writes a login_log row and returns its id as insert_id. updateLoginLog and
 * checkLoginStatus take that id back to change the description or to read the status and
 * description. Every POST handler answers 400 when the body is not a JSON object.
 */
#include "database.h"
#include "password.h"
#include "router.h"
#include "routes.h"
#include "timestamps.h"

namespace {

// login_status must equal one of these strings exactly; the match is case-sensitive.
const QStringList loginStatuses = {"success", "fail", "cancelled", "renewed", "logout"};
// auth_method must equal one of these exactly.
const QStringList authMethods = {"password", "offline_session"};

HttpReply login(Database &database, const HttpRequest &request)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return errorReply(400, QStringLiteral("Request body must be a JSON object"));
    // Both fields must be present before any lookup is made.
    if (const QString missing = firstMissingText(*body, {"login", "password"}); !missing.isEmpty())
        return errorReply(400, QStringLiteral("Missing field: ") + missing);
    // An unknown login and a wrong password produce the same reply, so the reply does not tell the
    // two apart.
    const auto employee = database.findEmployeeByLogin(body->value("login").toString());
    // Refusals are status 200: the clients tell a wrong password from a server fault by the code.
    if (!employee || !verifyPassword(body->value("password").toString(), employee->passwordHash))
        return errorReply(200, QStringLiteral("Invalid employee ID or password"));
    // Only identity fields are returned; passwordHash stays on the server.
    return jsonReply({{"status", "success"},
                      {"message", "Login successful"},
                      {"user", QJsonObject{{"employee_id", employee->employeeId},
                                           {"username", employee->username},
                                           {"email", employee->email},
                                           {"firstname", employee->firstname},
                                           {"lastname", employee->lastname}}}});
}

HttpReply recordLogin(Database &database, const HttpRequest &request)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return errorReply(400, QStringLiteral("Request body must be a JSON object"));
    const QString missing = firstMissingText(
        *body, {"employee_id", "user_name", "pc_name", "ip_address", "login_status", "auth_method"});
    if (!missing.isEmpty())
        return errorReply(400, QStringLiteral("Missing field: ") + missing);
    // The order of the checks decides the error: missing fields first, then login_status, then
    // auth_method.
    if (!loginStatuses.contains(body->value("login_status").toString()))
        return errorReply(400, QStringLiteral("Unknown login_status"));
    if (!authMethods.contains(body->value("auth_method").toString()))
        return errorReply(400, QStringLiteral("Unknown auth_method"));
    // For the three optional columns, a missing key or any non-string value, such as a number, is
    // stored as a null QVariant rather than as text.
    const auto optionalText = [&](const char *name) {
        const QJsonValue value = body->value(QLatin1String(name));
        return value.isString() ? QVariant(value.toString()) : QVariant();
    };
    // created_at is the server's local time of insertion, while original_timestamp is kept as the
    // client sent it, unparsed.
    const auto id = database.insert(
        QStringLiteral("INSERT INTO login_log (employee_id, user_name, pc_name, ip_address, login_status,"
                       " auth_method, attempted_credentials, description, original_timestamp, created_at)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {body->value("employee_id").toString(), body->value("user_name").toString(),
         body->value("pc_name").toString(), body->value("ip_address").toString(),
         body->value("login_status").toString(), body->value("auth_method").toString(),
         optionalText("attempted_credentials"), optionalText("description"),
         optionalText("original_timestamp"), timestampText(QDateTime::currentDateTime())});
    if (!id)
        return errorReply(500, QStringLiteral("Could not record the login"));
    return jsonReply({{"status", "success"}, {"message", "Login recorded"}, {"insert_id", *id}});
}

HttpReply updateLoginLog(Database &database, const HttpRequest &request)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return errorReply(400, QStringLiteral("Request body must be a JSON object"));
    // A missing or non-integer id is rejected before description is looked at.
    const auto id = integerValue(body->value("id"));
    if (!id)
        return errorReply(400, QStringLiteral("Missing or non-integer field: id"));
    // Only the type is checked, so an empty string passes and overwrites the stored description.
    if (!body->value("description").isString())
        return errorReply(400, QStringLiteral("Missing field: description"));
    const auto updated = database.execute(QStringLiteral("UPDATE login_log SET description = ? WHERE id = ?"),
                                          {body->value("description").toString(), *id});
    if (!updated)
        return errorReply(500, QStringLiteral("Could not update the login log"));
    // Zero affected rows is taken to mean that no row has this id.
    if (*updated == 0)
        return errorReply(404, QStringLiteral("No login log entry with id ") + QString::number(*id));
    return jsonReply({{"status", "success"}, {"message", "Login log updated"}});
}

HttpReply checkLoginStatus(Database &database, const HttpRequest &request)
{
    const auto body = jsonObjectBody(request);
    if (!body)
        return errorReply(400, QStringLiteral("Request body must be a JSON object"));
    const auto id = integerValue(body->value("id"));
    if (!id)
        return errorReply(400, QStringLiteral("Missing or non-integer field: id"));
    const auto rows = database.select(
        QStringLiteral("SELECT login_status, description FROM login_log WHERE id = ?"), {*id});
    if (!rows)
        return errorReply(500, QStringLiteral("Could not read the login log"));
    if (rows->isEmpty())
        return errorReply(404, QStringLiteral("No login log entry with id ") + QString::number(*id));
    // A NULL description in the table is sent as JSON null, not as an empty string.
    const QVariant description = rows->first().value("description");
    return jsonReply(
        {{"status", "success"},
         {"id", *id},
         {"login_status", rows->first().value("login_status").toString()},
         {"description", description.isNull() ? QJsonValue() : QJsonValue(description.toString())}});
}

} // namespace

void addSigninRoutes(Router &router, Database &database)
{
    // The login screen probes reachability with a bare GET; only the status code matters.
    router.add("GET", QStringLiteral("/api/login.php"), [](const HttpRequest &) {
        // Answers the same for any GET and never touches the database.
        return jsonReply({{"status", "ready"}, {"message", "Send credentials with POST"}});
    });
    router.add("POST", QStringLiteral("/api/login.php"),
               [&database](const HttpRequest &request) { return login(database, request); });
    router.add("POST", QStringLiteral("/api/record_login.php"),
               [&database](const HttpRequest &request) { return recordLogin(database, request); });
    router.add("POST", QStringLiteral("/api/update_login_log.php"),
               [&database](const HttpRequest &request) { return updateLoginLog(database, request); });
    router.add("POST", QStringLiteral("/api/check_login_status.php"),
               [&database](const HttpRequest &request) { return checkLoginStatus(database, request); });
}
