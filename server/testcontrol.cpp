/*
 * Serves the /__control/ endpoints with which a test arms faults on server paths, adds employees,
 * sets calendar data, resets, and reads back a log of the requests the server received. handle
 * dispatches on method and path. addFault turns a JSON description into an ArmedFault kept in
 * m_faults by path. Each takeFault call for that path first counts down skip, then remaining, and
 * drops the entry when it is used up. logRequest appends each request to m_requests, which
 * /__control/requests returns; reset clears that log and the faults, then emits resetDone.
 */
#include "testcontrol.h"

#include "calendarcontrol.h"
#include "database.h"

#include <QJsonDocument>
#include <algorithm>

TestControl::TestControl(Database &database, QObject *parent) : QObject(parent), m_database(database) {}

bool TestControl::isControlPath(const QString &path)
{
    // The prefix ends in a slash, so "/__control" on its own does not count as a control path.
    return path.startsWith(QLatin1String("/__control/"));
}

HttpReply TestControl::handle(const HttpRequest &request)
{
    const bool post = request.method == "POST";
    if (post && request.path == QLatin1String("/__control/fault"))
        return addFault(request);
    // Reset clears only the armed faults and the request log; employees added through the database
    // stay.
    if (post && request.path == QLatin1String("/__control/reset")) {
        m_faults.clear();
        m_requests = QJsonArray();
        emit resetDone();
        return jsonReply({{"status", "ok"}});
    }
    if (post && request.path == QLatin1String("/__control/seed"))
        return seed(request);
    if (post && request.path == QLatin1String("/__control/calendar"))
        return setCalendarData(m_database, request);
    // The whole log goes out as one compact JSON array. A POST to this path is not matched here
    // and falls through to the 404.
    if (request.method == "GET" && request.path == QLatin1String("/__control/requests"))
        return {200, jsonContentType, QJsonDocument(m_requests).toJson(QJsonDocument::Compact), {}};
    // Any other control path or method ends here, including a GET to one of the POST endpoints.
    return errorReply(404, QStringLiteral("No such control endpoint: ") + request.path);
}

void TestControl::logRequest(const HttpRequest &request)
{
    QJsonObject query;
    for (const auto &[name, value] : request.queryItems)
        query.insert(name, value);
    QJsonObject headers;
    // Repeated header names become one entry with the values joined by ", ": two Accept headers
    // "a" and "b" give "a, b".
    for (const auto &[name, value] : request.headers) {
        const QString key = QString::fromLatin1(name);
        const QString previous = headers.value(key).toString();
        headers.insert(key, previous.isEmpty() ? QString::fromUtf8(value)
                                               : previous + QStringLiteral(", ") + QString::fromUtf8(value));
    }
    // The remote port is logged with each request, so requests that arrived on one connection
    // share a value.
    m_requests.append(QJsonObject{{"method", QString::fromLatin1(request.method)},
                                  {"path", request.path},
                                  {"query", query},
                                  {"raw_query", request.rawQuery},
                                  {"headers", headers},
                                  {"body", QString::fromUtf8(request.body)},
                                  {"client_port", request.remotePort}});
}

// Nothing is returned while no fault is armed or while skip is counting down. With skip 2 and
// count 1, the first two calls pass untouched; the third returns the fault and removes the entry.
std::optional<Fault> TestControl::takeFault(const QString &path)
{
    const auto armed = m_faults.find(path);
    if (armed == m_faults.end())
        return std::nullopt;
    if (armed->skip > 0) {
        --armed->skip;
        return std::nullopt;
    }
    // The fault is copied out before the entry can be erased, because erasing invalidates the
    // iterator.
    const Fault fault = armed->fault;
    // A count of -1 is never decremented to zero, so that fault stays until reset. A positive
    // count drops by one per use, and the entry is erased when it reaches zero.
    if (armed->remaining > 0 && --armed->remaining == 0)
        m_faults.erase(armed);
    return fault;
}

HttpReply TestControl::addFault(const HttpRequest &request)
{
    const auto body = jsonObjectBody(request);
    if (!body || !body->value("path").isString() || body->value("path").toString().isEmpty())
        return errorReply(400, QStringLiteral("A fault needs a JSON object with a \"path\""));
    const QString path = body->value("path").toString();
    if (isControlPath(path))
        return errorReply(400, QStringLiteral("Control endpoints cannot be faulted"));

    ArmedFault armed;
    // count defaults to 1 when it is absent or not a number. Zero and anything below -1 are
    // refused.
    armed.remaining = body->value("count").toInt(1);
    if (armed.remaining == 0 || armed.remaining < -1)
        return errorReply(400, QStringLiteral("\"count\" must be positive or -1"));
    // A negative skip or delay is clamped to 0 rather than refused.
    armed.skip = qMax(0, body->value("skip").toInt(0));
    armed.fault.delayMs = qMax(0, body->value("delay_ms").toInt(0));
    armed.fault.hang = body->value("hang").toBool(false);
    armed.fault.drop = body->value("drop").toBool(false);
    armed.fault.handleFirst = body->value("handle_first").toBool(false);
    // cutAfter is set only when the key is present. A value that is not a number reads as -1 and
    // is refused.
    if (body->contains("cut_after")) {
        const int cutAfter = body->value("cut_after").toInt(-1);
        if (cutAfter < 0)
            return errorReply(400, QStringLiteral("\"cut_after\" must be a byte count"));
        armed.fault.cutAfter = cutAfter;
    }
    static const QStringList replyFields{"status", "body",         "body_base64",
                                         "pad_to", "content_type", "headers"};
    // If any one of these fields is present, the fault carries its own reply in place of the
    // endpoint's. Absent fields default to status 200, the JSON content type and an empty body.
    // Without any of them, reply stays empty and only the timing and connection effects apply.
    if (std::any_of(replyFields.cbegin(), replyFields.cend(),
                    [&](const QString &field) { return body->contains(field); })) {
        const int status = body->value("status").toInt(200);
        if (status < 100 || status > 999)
            return errorReply(400, QStringLiteral("\"status\" must be an HTTP status code"));
        HttpReply reply{status,
                        body->value("content_type").toString(QString::fromLatin1(jsonContentType)).toUtf8(),
                        body->contains("body_base64")
                            ? QByteArray::fromBase64(body->value("body_base64").toString().toLatin1())
                            : body->value("body").toString().toUtf8(),
                        {}};
        // Blanks after the body up to this size: a JSON body stays valid however large it gets.
        const qsizetype padTo = body->value("pad_to").toInteger(0);
        // Padding only grows the body. A 2-byte "{}" with pad_to 10 gets 8 spaces; a pad_to
        // smaller than the body leaves it as it is.
        if (padTo > reply.body.size())
            reply.body.append(QByteArray(padTo - reply.body.size(), ' '));
        const QJsonObject headers = body->value("headers").toObject();
        for (auto header = headers.begin(); header != headers.end(); ++header) {
            // Names are taken as Latin-1 and values as UTF-8. An empty name or a name holding ':'
            // is refused along with line breaks.
            const QByteArray name = header.key().toLatin1();
            const QByteArray value = header.value().toString().toUtf8();
            // A line break would let the test write a header or body of its own by accident.
            if (name.isEmpty() || name.contains('\n') || name.contains('\r') || name.contains(':') ||
                value.contains('\n') || value.contains('\r'))
                return errorReply(400, QStringLiteral("\"headers\" must be single-line names and values"));
            reply.headers.append({name, value});
        }
        armed.fault.reply = reply;
    }
    // A second fault for the same path replaces the first, counters included.
    m_faults.insert(path, armed);
    return jsonReply({{"status", "ok"}});
}

HttpReply TestControl::seed(const HttpRequest &request)
{
    // Employees are added in order. The first bad or refused entry stops the loop with an error,
    // and the ones before it stay added.
    const auto body = jsonObjectBody(request);
    if (!body || !body->value("employees").isArray())
        return errorReply(400, QStringLiteral("Expected {\"employees\":[...]}"));
    int added = 0;
    for (const QJsonValue &value : body->value("employees").toArray()) {
        const QJsonObject object = value.toObject();
        // Only these three must be texts. The other fields default to empty, and shift_start
        // defaults to "09:00:00".
        const QString missing = firstMissingText(object, {"employee_id", "username", "password"});
        if (!missing.isEmpty())
            return errorReply(400, QStringLiteral("Employee without text field: ") + missing);
        const Employee employee{object.value("employee_id").toString(),
                                object.value("username").toString(),
                                object.value("email").toString(),
                                object.value("firstname").toString(),
                                object.value("lastname").toString(),
                                object.value("shift_start").toString("09:00:00"),
                                {}};
        // When the database refuses the employee, the reply is a 409 naming the ID.
        if (!m_database.addEmployee(employee, object.value("password").toString()))
            return errorReply(409, QStringLiteral("Could not add employee ") + employee.employeeId);
        ++added;
    }
    return jsonReply({{"status", "ok"}, {"added", added}});
}
