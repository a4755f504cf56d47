/*
 * Qt Test suite that starts one DevServer with an AI key, seeds two employees and drives its HTTP
 * endpoints through httpGet, httpPost and httpPostJson. Each check covers the status code, the
 * exact content type and the JSON members of the reply. The data-driven slots tabulate paths and
 * bodies with their expected answers. The other slots chain calls so that a later request reads
 * back what an earlier one stored. The single server lives for the whole run and Qt Test runs
 * slots in declaration order, so records written by one slot stay visible to the slots after it.
 */
#include "devserver.h"
#include "testhttp.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

// Compared byte for byte with each reply's Content-Type, so a different charset spelling or a
// missing parameter fails the check.
const QByteArray jsonType = "application/json; charset=utf-8";
// mark_attendance.php is fed URL-encoded fields rather than JSON, so its posts carry this type.
const QByteArray formType = "application/x-www-form-urlencoded";
// Given to the server at start; aiStandIn sends it as x-api-key for the rows that must be let
// through, and any other key must get 401.
const QString aiKey = QStringLiteral("test-key");

// Maps a value to the short names used in replyShapes_data's members column. A member absent from
// an object comes back Undefined and falls to the default branch as "missing", which keeps absence
// apart from an explicit JSON null.
QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return "string";
    case QJsonValue::Double:
        return "number";
    case QJsonValue::Bool:
        return "bool";
    case QJsonValue::Array:
        return "array";
    case QJsonValue::Object:
        return "object";
    case QJsonValue::Null:
        return "null";
    default:
        return "missing";
    }
}

// True only for a JSON number equal to its integer conversion: 42 passes, 1.5 fails, and the
// string "1" fails at isDouble.
bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
}

} // namespace

// Test class whose slots share the one server held in m_server.
class ServerEndpointsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replyShapes_data();
    void replyShapes();
    void refusals_data();
    void refusals();
    void login_data();
    void login();
    void signInLogRoundTrip();
    void checkInKeepsItsSentTimestamp();
    void lateCheckInIsStampedOnArrival();
    void summaryCountsTheMonth();
    void leaveRequestIsStoredPending();
    void aiStandIn_data();
    void aiStandIn();
    void ipEchoesTheCaller();
    void taskBoardRemembersTheBrowser();

private:
    // Paths must start with a slash and may carry a query string, since they are appended to the
    // base URL as they are.
    QString url(const QString &path) const { return m_server.baseUrl() + path; }
    // Records one attendance mark and checks that it was accepted.
    void mark(const QString &employeeId, const QString &type, const QString &timestamp);

    // Started in initTestCase and kept for every slot, so its stored data accumulates across the
    // run.
    DevServer m_server;
};

// Runs once before any slot; on a failed start the server's output is printed to show why.
void ServerEndpointsTest::initTestCase()
{
    QVERIFY2(m_server.start({"--ai-key", aiKey}), qPrintable(m_server.output()));
    // Employee 2001 has a full profile and a password with a leading space, which the login rows
    // depend on. Employee 2002 has only an id, a username and a password, and
    // summaryCountsTheMonth is the only slot that marks it.
    QVERIFY(m_server.seedEmployees(QJsonArray{
        QJsonObject{{"employee_id", "2001"},
                    {"username", "carol"},
                    {"password", " carol pass"},
                    {"email", "carol@example.com"},
                    {"firstname", "Carol"},
                    {"lastname", "Chen"}},
        QJsonObject{{"employee_id", "2002"}, {"username", "dave"}, {"password", "dave123"}},
    }));
}

// A failed QCOMPARE here returns from this helper only; the failure is still recorded, but the
// calling slot keeps running.
void ServerEndpointsTest::mark(const QString &employeeId, const QString &type, const QString &timestamp)
{
    // Only the timestamp is percent-encoded; the id and type go in raw, so they must already be
    // URL-safe.
    const QByteArray form = "employee_id=" + employeeId.toUtf8() + "&type=" + type.toUtf8() +
                            "&timestamp=" + QUrl::toPercentEncoding(timestamp);
    const TestHttpReply reply = httpPost(url("/api/mark_attendance.php"), form, formType);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json().value("status").toString(), QString("success"));
}

// Every row is a GET. Only the members listed for a row are checked, and any extra members in the
// reply are ignored.
void ServerEndpointsTest::replyShapes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("members"); // member name -> JSON type name

    // Shape shared by the list endpoints.
    const QJsonObject list{{"status", "string"}, {"data", "array"}};
    // Shape of most refusals.
    const QJsonObject refusal{{"status", "string"}, {"message", "string"}};
    // status.php reports with a boolean "success" rather than a "status" string, both when it
    // succeeds and when it refuses.
    const QJsonObject summaryRefusal{{"success", "bool"}, {"message", "string"}};
    QTest::newRow("ping") << "/api/ping.php" << 200 << QJsonObject{{"status", "string"}};
    QTest::newRow("login probe") << "/api/login.php" << 200 << QJsonObject{{"status", "string"}};
    QTest::newRow("get_logs") << "/api/get_logs.php?employee_id=2001" << 200 << list;
    QTest::newRow("get_shift_time") << "/api/get_shift_time.php?user=2001" << 200
                                    << QJsonObject{{"status", "string"}, {"time_in", "string"}};
    QTest::newRow("get_schedules") << "/api/get_schedules.php?user=2001" << 200 << list;
    QTest::newRow("get_off_days") << "/api/get_off_days.php?user=2001" << 200 << list;
    QTest::newRow("get_alternate_off") << "/api/get_alternate_off.php?user=2001" << 200 << list;
    QTest::newRow("get_annual_leave") << "/api/get_annual_leave.php?user=2001" << 200 << list;
    QTest::newRow("annual_leave") << "/api/annual_leave.php?user=2001" << 200 << list;
    // The range is two dates joined by " - ", with each space sent as %20.
    QTest::newRow("status") << "/api/status.php?employee=2001&range=2024-03-01%20-%202024-03-02" << 200
                            << QJsonObject{{"success", "bool"}, {"data", "object"}};
    // get_logs is keyed by employee_id, so the key that the other endpoints accept is refused
    // here.
    QTest::newRow("get_logs keyed by user") << "/api/get_logs.php?user=2001" << 400 << refusal;
    // The reverse case: get_shift_time takes "user", not "employee_id".
    QTest::newRow("get_shift_time keyed by employee_id")
        << "/api/get_shift_time.php?employee_id=2001" << 400 << refusal;
    QTest::newRow("get_shift_time unknown") << "/api/get_shift_time.php?user=nobody" << 404 << refusal;
    QTest::newRow("get_schedules without user") << "/api/get_schedules.php" << 400 << refusal;
    QTest::newRow("status without range") << "/api/status.php?employee=2001" << 400 << summaryRefusal;
    // A range whose end comes before its start is refused with 400, not answered with an empty
    // summary.
    QTest::newRow("status reversed range")
        << "/api/status.php?employee=2001&range=2024-03-02%20-%202024-03-01" << 400 << summaryRefusal;
    QTest::newRow("status unknown employee")
        << "/api/status.php?employee=nobody&range=2024-03-01%20-%202024-03-02" << 404 << summaryRefusal;
    QTest::newRow("unknown endpoint") << "/api/nothing.php" << 404 << refusal;
    // A POST-only endpoint asked with GET answers 405 with the usual refusal shape.
    QTest::newRow("mark_attendance by GET") << "/api/mark_attendance.php" << 405 << refusal;
}

// Even error replies must be JSON with the exact content type.
void ServerEndpointsTest::replyShapes()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QJsonObject, members);

    const TestHttpReply reply = httpGet(url(path), 5000, {{"Accept", "application/json"}});
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, jsonType);
    const QJsonObject object = reply.json();
    // A missing member yields "missing" and so fails against any expected type name.
    for (auto it = members.constBegin(); it != members.constEnd(); ++it)
        QCOMPARE(jsonTypeName(object.value(it.key())), it.value().toString());
    // Only 200 replies that carry "status" are checked here, which leaves out the success/data
    // shape of status.php. A GET to login.php answers "ready" rather than "success".
    if (status == 200 && object.contains("status"))
        QCOMPARE(object.value("status").toString(),
                 path == "/api/login.php" ? QString("ready") : QString("success"));
}

// POST bodies that each endpoint must refuse, with the status each refusal must carry.
void ServerEndpointsTest::refusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    // The JSON content type is declared, but the body is form text, so it cannot be parsed.
    QTest::newRow("login not json") << "/api/login.php" << jsonType << QByteArray("login=1") << 400;
    QTest::newRow("login without password")
        << "/api/login.php" << jsonType << QByteArray(R"({"login":"2001"})") << 400;
    // Every other member is present, so the refusal can only come from the missing pc_name.
    QTest::newRow("record_login without pc_name")
        << "/api/record_login.php" << jsonType
        << QByteArray(R"({"employee_id":"0","user_name":"x","ip_address":"1.2.3.4","login_status":"fail",)"
                      R"("auth_method":"password"})")
        << 400;
    // A login_status outside the accepted values is refused.
    QTest::newRow("record_login unknown status")
        << "/api/record_login.php" << jsonType
        << QByteArray(R"({"employee_id":"0","user_name":"x","pc_name":"pc","ip_address":"1.2.3.4",)"
                      R"("login_status":"maybe","auth_method":"password"})")
        << 400;
    // The id must be a JSON number; numeric text is still refused.
    QTest::newRow("update_login_log id as text")
        << "/api/update_login_log.php" << jsonType << QByteArray(R"({"id":"1","description":"yes"})") << 400;
    // A well-formed id that matches no row gets 404 instead of 400.
    QTest::newRow("update_login_log unknown id") << "/api/update_login_log.php" << jsonType
                                                 << QByteArray(R"({"id":999999,"description":"yes"})") << 404;
    // The id 1.5 is a number but not a whole one, so it gets 400.
    QTest::newRow("check_login_status fractional id")
        << "/api/check_login_status.php" << jsonType << QByteArray(R"({"id":1.5})") << 400;
    QTest::newRow("mark without employee")
        << "/api/mark_attendance.php" << formType << QByteArray("type=time_in") << 400;
    QTest::newRow("mark unknown type")
        << "/api/mark_attendance.php" << formType << QByteArray("employee_id=2001&type=lunch") << 400;
    QTest::newRow("mark bad timestamp")
        << "/api/mark_attendance.php" << formType
        << QByteArray("employee_id=2001&type=time_in&timestamp=yesterday") << 400;
    // The format is valid, but the day lies past the end of its month.
    QTest::newRow("mark impossible date")
        << "/api/mark_attendance.php" << formType
        << QByteArray("employee_id=2001&type=time_in&timestamp=2024-02-30T09:00:00.000") << 400;
    QTest::newRow("mark unknown employee")
        << "/api/mark_attendance.php" << formType << QByteArray("employee_id=nobody&type=time_in") << 404;
    // %N% sits outside quotes, so the day count goes into the body as a raw JSON number; "0.5"
    // becomes a fractional number, not a string.
    const QByteArray leave =
        R"({"employee_id":"2001","first_name":"Carol","last_name":"Chen",)"
        R"("from_date":"%FROM%","to_date":"%TO%","no_of_leaves":%N%,"description":"Trip"})";
    // Each call copies the template before replacing, which leaves the shared constant unchanged
    // for the next row.
    const auto leaveBody = [&](const char *from, const char *to, const char *days) {
        return QByteArray(leave).replace("%FROM%", from).replace("%TO%", to).replace("%N%", days);
    };
    QTest::newRow("leave ends before it starts")
        << "/api/insert_Al.php" << jsonType << leaveBody("2030-05-10", "2030-05-09", "1") << 400;
    QTest::newRow("leave of no days")
        << "/api/insert_Al.php" << jsonType << leaveBody("2030-05-10", "2030-05-10", "0") << 400;
    QTest::newRow("leave of half a day")
        << "/api/insert_Al.php" << jsonType << leaveBody("2030-05-10", "2030-05-10", "0.5") << 400;
    // A range that ends the day after it starts covers 2 days, so asking for 3 is refused.
    QTest::newRow("leave longer than its range")
        << "/api/insert_Al.php" << jsonType << leaveBody("2030-05-10", "2030-05-11", "3") << 400;
    // Only YYYY-MM-DD is accepted for dates.
    QTest::newRow("leave with a bad date")
        << "/api/insert_Al.php" << jsonType << leaveBody("10/05/2030", "2030-05-11", "1") << 400;
}

// Whatever the status, every refusal must have status "error" and a non-empty message.
void ServerEndpointsTest::refusals()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    const TestHttpReply reply = httpPost(url(path), body, contentType);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, jsonType);
    QCOMPARE(reply.json().value("status").toString(), QString("error"));
    QVERIFY(!reply.json().value("message").toString().isEmpty());
}

// The "empty" row still sends both keys, so it reaches the credential check; the "login without
// password" row in refusals omits one key and gets 400 instead.
void ServerEndpointsTest::login_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("employee id") << "2001"
                                 << " carol pass" << true;
    QTest::newRow("username") << "carol"
                              << " carol pass" << true;
    // The seeded password with its leading space removed; the refusal shows that the server
    // compares passwords exactly, without trimming.
    QTest::newRow("password is compared exactly") << "2001"
                                                  << "carol pass" << false;
    // A real password, but one that belongs to the other employee.
    QTest::newRow("wrong password") << "2001"
                                    << "dave123" << false;
    QTest::newRow("unknown employee") << "9999"
                                      << " carol pass" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
}

void ServerEndpointsTest::login()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, accepted);

    const TestHttpReply reply =
        httpPostJson(url("/api/login.php"), {{"login", login}, {"password", password}});
    // A refusal is still status 200: only its "status" tells it apart.
    QCOMPARE(reply.status, 200);
    const QJsonObject object = reply.json();
    QCOMPARE(object.value("status").toString(), accepted ? QString("success") : QString("error"));
    // A refusal must carry a message and must not leak a user object.
    if (!accepted) {
        QVERIFY(!object.value("message").toString().isEmpty());
        QVERIFY(!object.contains("user"));
        return;
    }
    // QJsonObject equality needs the same set of keys, so the reply may hold exactly these five
    // members and no password.
    QCOMPARE(object.value("user").toObject(), (QJsonObject{{"employee_id", "2001"},
                                                           {"username", "carol"},
                                                           {"email", "carol@example.com"},
                                                           {"firstname", "Carol"},
                                                           {"lastname", "Chen"}}));
}

// Records the same sign-in twice, then reads and updates the first row's description through its
// insert_id.
void ServerEndpointsTest::signInLogRoundTrip()
{
    const QJsonObject record{{"employee_id", "2001"},     {"user_name", "carol"},
                             {"pc_name", "DESK-7"},       {"ip_address", "127.0.0.1"},
                             {"login_status", "success"}, {"auth_method", "password"}};
    const TestHttpReply first = httpPostJson(url("/api/record_login.php"), record);
    // Both rows are posted before any check runs, so their ids can be compared.
    const TestHttpReply second = httpPostJson(url("/api/record_login.php"), record);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.json().value("status").toString(), QString("success"));
    const QJsonValue id = first.json().value("insert_id");
    QVERIFY2(isInteger(id), first.body.constData());
    // The later row must get a strictly larger id.
    QVERIFY(second.json().value("insert_id").toInteger() > id.toInteger());

    const TestHttpReply unanswered = httpPostJson(url("/api/check_login_status.php"), {{"id", id}});
    QCOMPARE(unanswered.status, 200);
    // isNull holds only if the member is present with a JSON null; an absent member would be
    // Undefined and fail.
    QVERIFY(unanswered.json().value("description").isNull());

    const TestHttpReply update =
        httpPostJson(url("/api/update_login_log.php"), {{"id", id}, {"description", "no response"}});
    QCOMPARE(update.status, 200);
    QCOMPARE(update.json().value("status").toString(), QString("success"));

    const TestHttpReply check = httpPostJson(url("/api/check_login_status.php"), {{"id", id}});
    QCOMPARE(check.json().value("status").toString(), QString("success"));
    QCOMPARE(check.json().value("description").toString(), QString("no response"));
    const TestHttpReply other =
        httpPostJson(url("/api/check_login_status.php"), {{"id", second.json().value("insert_id")}});
    // The update touches only the id it was given, so the second row's description is still null.
    QVERIFY(other.json().value("description").isNull());
}

// The sent timestamp has six fractional digits and no zone.
void ServerEndpointsTest::checkInKeepsItsSentTimestamp()
{
    const QString sent = "2024-03-04T08:59:58.123456";
    mark("2001", "time_in", sent);

    const TestHttpReply logs = httpGet(url("/api/get_logs.php?employee_id=2001"));
    QCOMPARE(logs.status, 200);
    const QJsonArray data = logs.json().value("data").toArray();
    // The entry is found by exact string equality, so the server must return the timestamp text as
    // it was sent.
    const auto entry = std::find_if(data.begin(), data.end(), [&](const QJsonValue &value) {
        return value.toObject().value("timestamp").toString() == sent;
    });
    QVERIFY2(entry != data.end(), logs.body.constData());
    const QJsonObject object = entry->toObject();
    QVERIFY(isInteger(object.value("id")));
    QCOMPARE(object.value("employee_id").toString(), QString("2001"));
    QCOMPARE(object.value("type").toString(), QString("time_in"));
    // 12-hour clock with seconds and a zero-padded hour: 08:59:58 becomes "08:59:58 AM".
    QCOMPARE(object.value("formatted_time").toString(), QString("08:59:58 AM"));
}

// With no timestamp sent, the server must stamp the mark with its own clock.
void ServerEndpointsTest::lateCheckInIsStampedOnArrival()
{
    // One second of slack on each side allows for rounding between the two clocks.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // In this form encoding, "+" decodes to a space and %3A to a colon, which gives the plain
    // sentence compared below.
    const TestHttpReply reply =
        httpPost(url("/api/mark_attendance.php"),
                 "employee_id=2001&type=time_in&description=Late+by+12+min.+Reason%3A+"
                 "Flat+tyre+on+the+ring+road",
                 formType);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QCOMPARE(reply.status, 200);

    const QJsonArray data = httpGet(url("/api/get_logs.php?employee_id=2001")).json().value("data").toArray();
    const auto entry = std::find_if(data.begin(), data.end(), [](const QJsonValue &value) {
        return value.toObject().value("description").toString().startsWith("Late by 12 min.");
    });
    QVERIFY(entry != data.end());
    QCOMPARE(entry->toObject().value("description").toString(),
             QString("Late by 12 min. Reason: Flat tyre on the ring road"));
    // A timestamp without an offset parses as local time, which matches currentDateTime.
    const QDateTime stamped =
        QDateTime::fromString(entry->toObject().value("timestamp").toString(), Qt::ISODateWithMs);
    QVERIFY(stamped.isValid());
    QVERIFY(stamped >= before && stamped <= after);
}

// Worked count: of five weekdays, three have a check-in, so present_days is 3 and absent_days is
// 2. The 09:10 and 09:45 arrivals land in different late bands, the 08:40 arrival is early, and
// only the 19:30 checkout counts as a late sitting.
void ServerEndpointsTest::summaryCountsTheMonth()
{
    // Mon 4 to Fri 8 March 2024 with a 09:00 shift for dave, who has no off days.
    mark("2002", "time_in", "2024-03-04T08:40:00.000"); // early
    // A checkout at 18:05 does not count as a late sitting.
    mark("2002", "time_out", "2024-03-04T18:05:00.000");
    mark("2002", "time_in", "2024-03-05T09:10:00.000");  // late, first band
    // The day still adds only one to present_days and one to late level 1.
    mark("2002", "time_in", "2024-03-05T09:20:00.000");  // a second check-in counts once
    mark("2002", "time_out", "2024-03-05T19:30:00.000"); // late sitting
    mark("2002", "time_in", "2024-03-06T09:45:00.000");  // late, second band
    // This day lies outside the requested range, so it must not be counted.
    mark("2002", "time_in", "2024-03-09T09:00:00.000");  // outside the range

    const TestHttpReply reply =
        httpGet(url("/api/status.php?employee=2002&range=2024-03-04%20-%202024-03-08"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json().value("success").toBool(), true);
    const QJsonObject summary = reply.json().value("data").toObject().value("attendance_summary").toObject();
    // The whole object is compared, so any extra member in the summary fails the check.
    QCOMPARE(summary, (QJsonObject{{"present_days", 3},
                                   {"absent_days", 2},
                                   {"holiday_days", 0},
                                   {"late_arrivals_level_1", 1},
                                   {"late_arrivals_level_2", 1},
                                   {"early_arrivals", 1},
                                   {"late_sittings", 1}}));
}

// Employee 2001 must have exactly one leave afterwards, which holds only because none of the
// refusals rows stored a leave.
void ServerEndpointsTest::leaveRequestIsStoredPending()
{
    // Three days across an inclusive three-day range.
    const QJsonObject request{{"employee_id", "2001"},
                              {"first_name", "Carol"},
                              {"last_name", "Chen"},
                              {"from_date", "2030-06-03"},
                              {"to_date", "2030-06-05"},
                              {"no_of_leaves", 3},
                              {"description", "Sister's wedding"}};
    const TestHttpReply reply = httpPostJson(url("/api/insert_Al.php"), request);
    // Creation answers 201, not 200.
    QCOMPARE(reply.status, 201);
    QCOMPARE(reply.contentType, jsonType);
    QCOMPARE(reply.json().value("status").toString(), QString("success"));
    QVERIFY(!reply.json().value("message").toString().isEmpty());

    const QJsonArray data =
        httpGet(url("/api/get_annual_leave.php?user=2001")).json().value("data").toArray();
    QCOMPARE(data.size(), 1);
    const QJsonObject stored = data.first().toObject();
    QCOMPARE(stored.value("from_date").toString(), QString("2030-06-03"));
    QCOMPARE(stored.value("to_date").toString(), QString("2030-06-05"));
    QCOMPARE(stored.value("description").toString(), QString("Sister's wedding"));
    // A new request is stored with final_status "Pending".
    QCOMPARE(stored.value("final_status").toString(), QString("Pending"));
}

// Rows without a valid key must get 401. Rows with the key get 200 and carry the verdict expected
// in the "valid" column.
void ServerEndpointsTest::aiStandIn_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("valid");

    QTest::newRow("no key") << QByteArray() << "Car broke down on the highway this morning" << 401 << false;
    QTest::newRow("wrong key") << QByteArray("other") << "Car broke down on the highway this morning" << 401
                               << false;
    QTest::newRow("specific reason") << aiKey.toUtf8() << "Car broke down on the highway this morning" << 200
                                     << true;
    // Enough words, but nothing specific, so the verdict must be invalid.
    QTest::newRow("vague reason") << aiKey.toUtf8() << "Sorry, I was busy with things at home" << 200
                                  << false;
    // Only three words, so the verdict must be invalid.
    QTest::newRow("too few words") << aiKey.toUtf8() << "Traffic jam downtown" << 200 << false;
}

void ServerEndpointsTest::aiStandIn()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, reason);
    QFETCH(int, status);
    QFETCH(bool, valid);

    // The reason is embedded in quotes at the end of the prompt, where the server reads it.
    const QString prompt = "You are strictly validating an employee late arrival reason.\n"
                           "Respond ONLY with JSON\n\nReason to validate: \"" +
                           reason + "\"";
    const QJsonObject body{{"model", "claude-haiku-4-5-20251001"},
                           {"max_tokens", 100},
                           {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", prompt}}}}};
    // The version header is always sent. The key is added only when it is non-empty, so "no key"
    // sends no x-api-key at all, while "wrong key" sends a different value.
    TestHeaders headers{{"anthropic-version", "2023-06-01"}};
    if (!key.isEmpty())
        headers.append({"x-api-key", key});
    // This path sits at the server root, not under /api.
    const TestHttpReply reply = httpPostJson(m_server.baseUrl() + "/v1/messages", body, 5000, headers);
    QCOMPARE(reply.status, status);
    // A 401 reply carries type "error" in its body.
    if (status != 200) {
        QCOMPARE(reply.json().value("type").toString(), QString("error"));
        return;
    }
    const QJsonObject message = reply.json();
    QCOMPARE(message.value("type").toString(), QString("message"));
    QCOMPARE(message.value("role").toString(), QString("assistant"));
    QVERIFY(!message.value("id").toString().isEmpty());
    // The first content block must be text.
    const QJsonObject block = message.value("content").toArray().first().toObject();
    QCOMPARE(block.value("type").toString(), QString("text"));
    // That text must itself be JSON holding the verdict.
    const QJsonObject verdict = QJsonDocument::fromJson(block.value("text").toString().toUtf8()).object();
    QCOMPARE(verdict.value("valid"), QJsonValue(valid));
    // A reason string is present only when the verdict is invalid.
    QCOMPARE(verdict.value("reason").isString(), !valid);
}

void ServerEndpointsTest::ipEchoesTheCaller()
{
    // Over loopback, the echoed caller is 127.0.0.1.
    const TestHttpReply reply = httpGet(url("/ip"));
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.contentType.startsWith("text/plain"));
    // The body must be the bare address, with no trailing newline.
    QCOMPARE(reply.body, QByteArray("127.0.0.1"));
}

void ServerEndpointsTest::taskBoardRemembersTheBrowser()
{
    // Case-insensitive header lookup that returns the first match, or an empty value when the
    // header is absent.
    const auto header = [](const TestHttpReply &reply, const QByteArray &name) {
        for (const auto &[key, value] : reply.headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return QByteArray();
    };
    // The cookie name is followed by 32 lowercase hex digits, and Max-Age 31536000 is 365 days in
    // seconds. The attributes must come in exactly this order, and group 1 captures the name=value
    // pair to send back.
    static const QRegularExpression cookiePattern(
        "^(vorlane_taskboard_visitor=[0-9a-f]{32}); Max-Age=31536000; Path=/; HttpOnly; SameSite=Lax$");

    const TestHttpReply first = httpGet(url("/tasks"));
    QCOMPARE(first.status, 200);
    QCOMPARE(first.contentType, QByteArray("text/html; charset=utf-8"));
    // "no-store" keeps the first-visit page from being served again from a cache.
    QCOMPARE(header(first, "Cache-Control"), QByteArray("no-store"));
    QVERIFY(first.body.contains(R"(data-visit="first")"));
    const QRegularExpressionMatch cookie =
        cookiePattern.match(QString::fromLatin1(header(first, "Set-Cookie")));
    QVERIFY2(cookie.hasMatch(), header(first, "Set-Cookie").constData());
    // Nothing on the page comes from another address.
    QVERIFY(!first.body.contains("http"));

    const TestHttpReply again =
        httpGet(url("/tasks"), 5000, {{"Cookie", "a=b; " + cookie.captured(1).toLatin1()}});
    QVERIFY(again.body.contains(R"(data-visit="returning")"));
    QVERIFY(again.body.contains("Welcome back"));
    // A returning browser must not be given a new cookie.
    QVERIFY(header(again, "Set-Cookie").isEmpty());

    // A cookie this server did not give out is not taken for one.
    const TestHttpReply forged =
        httpGet(url("/tasks"), 5000, {{"Cookie", "vorlane_taskboard_visitor=forged"}});
    // The forged value is treated as a first visit and replaced with a newly issued cookie.
    QVERIFY(forged.body.contains(R"(data-visit="first")"));
    QVERIFY(!header(forged, "Set-Cookie").isEmpty());
}

// Runs under QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(ServerEndpointsTest)
#include "tst_serverendpoints.moc"
