/*
 * Tests AnnualLeaveApiService over real HTTP against the leave fixture's server. Each test gets a
 * fresh server state and a signed-in employee from LeaveFixture::reset. submit builds the service
 * from the services' leave API and the current account, then awaits one request. A fault on the
 * insert path replaces the server's answer, so every kind of reply can be checked. The tests
 * compare the result fields, the bytes sent and the diagnostic lines.
 */
#include "awaittask.h"
#include "diagnosticscapture.h"
#include "leave/annualleaveapiservice.h"
#include "leavetesting.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Builds an HTML page of exactly length characters by padding with x between a fixed start and
// end. This lets rows sit on either side of the 500-character cut.
QString html(qsizetype length)
{
    const QString start = u"<html><body>Internal Server Error"_s;
    const QString end = u"</body></html>"_s;
    return start + QString(length - start.size() - end.size(), u'x') + end;
}
} // namespace

// The leave request over real HTTP: what goes out, and every kind of answer turned into a result.
class TestAnnualLeaveApiService : public QObject
{
    Q_OBJECT

private slots:
    // The server's output is shown when it fails to start or to seed the employee.
    void initTestCase() { QVERIFY2(m_env.start(), qPrintable(m_env.server.output())); }
    // A new server state and services for each test, with the employee's id and names written to
    // the settings.
    void init() { m_env.reset(); }

    void acceptedRequestGoesOutInOrder();
    void replies_data();
    void replies();
    void missingNameSendsNothing_data();
    void missingNameSendsNothing();
    void timeOutAndBrokenConnection();
    void diagnosticsRedactSecretsAndEscapeText();

private:
    // The account is read when submit is called, so settings removed or rewritten earlier in a
    // test are seen. The dates and the 3 days are fixed.
    LeaveRequestResult submit(const QString &description = u"Sister's wedding"_s)
    {
        const AnnualLeaveApiService service(m_env.services->leaveApi, m_env.services->accounts.readWhole());
        return await(service.submitLeaveRequest(description, u"2030-06-03"_s, 3, u"2030-06-05"_s));
    }

    LeaveFixture m_env;
};

void TestAnnualLeaveApiService::acceptedRequestGoesOutInOrder()
{
    DiagnosticsCapture diagnostics;
    const LeaveRequestResult result = submit();
    QVERIFY(result.success);
    // On success the message comes from the server, no status code is set, and data holds the
    // server's record.
    QCOMPARE(result.message, u"Leave request submitted successfully"_s); // the server's own
    QVERIFY(!result.statusCode);
    QCOMPARE(result.data[u"final_status"].toString(), u"Pending"_s);
    QCOMPARE(result.data[u"no_of_leaves"].toInt(), 3);

    const QJsonArray sent = m_env.leaveRequests();
    QCOMPARE(sent.size(), 1);
    const QString body =
        uR"({"employee_id":"2001","first_name":"Carol","last_name":"Chen","from_date":"2030-06-03",)"
        uR"("to_date":"2030-06-05","no_of_leaves":3,"description":"Sister's wedding"})"_s;
    // The field order and number types are fixed: no_of_leaves is sent as a number.
    QCOMPARE(sent[0][u"body"].toString(), body);
    QCOMPARE(sent[0][u"method"].toString(), u"POST"_s);
    QCOMPARE(sent[0][u"headers"][u"content-type"].toString(), u"application/json; charset=utf-8"_s);
    QCOMPARE(sent[0][u"headers"][u"accept"].toString(), u"application/json"_s);

    const QString url = m_env.server.baseUrl() + u"/api/insert_Al.php";
    QVERIFY(diagnostics.has(u"Sending request to: " + url));
    QVERIFY(diagnostics.has(u"Request body: " + body));
    QVERIFY(diagnostics.has(u"Response status: 201"_s));
    QVERIFY(diagnostics.hasPrefix(u"Response headers: {"_s));
    QVERIFY(diagnostics.hasPrefix(u"Response body: {\"data\":"_s));
    // The request line must be printed before the response status.
    QVERIFY(diagnostics.indexOf(u"Sending request to: " + url) <
            diagnostics.indexOf(u"Response status: 201"_s));
    QVERIFY(!diagnostics.hasPrefix(u"JSON Parse Error"_s));
}

// The rows show the order of classification. An empty body is checked first, then HTML, then PHP
// error text, then whether the body is a JSON object, and last the status with the body's message.
// HTML keeps the first 500 characters as rawResponse and adds "..." beyond that.
void TestAnnualLeaveApiService::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("statusCode"); // 0: none
    QTest::addColumn<QString>("rawResponse");
    QTest::addColumn<QString>("errorDetails");
    QTest::addColumn<bool>("parseError");

    const QString htmlMessage = u"Server returned HTML instead of JSON. Please check server configuration."_s;
    const QString phpMessage = u"Server configuration error. Please contact administrator."_s;
    const QString invalid = u"Invalid response format from server."_s;
    const QString page600 = html(600);
    const QString page500 = html(500);
    QTest::newRow("HTML of 600 characters") << 500 << u"text/html"_s << page600 << false << htmlMessage << 500
                                            << page600.left(500) + u"..." << QString() << false;
    QTest::newRow("HTML of 500 characters stays whole")
        << 502 << u"text/html"_s << page500 << false << htmlMessage << 502 << page500 << QString() << false;
    // An HTML page is a failure even with status 201.
    QTest::newRow("doctype page with status 201")
        << 201 << u"text/html"_s << u"<!DOCTYPE html><p>Created</p>"_s << false << htmlMessage << 201
        << u"<!DOCTYPE html><p>Created</p>"_s << QString() << false;
    const QString notice = u"Notice: Undefined index: description in /var/www/api/insert_Al.php on line 9"_s;
    // PHP error text goes to errorDetails rather than rawResponse, cut at 300 characters.
    QTest::newRow("plain PHP notice")
        << 200 << u"text/html"_s << notice << false << phpMessage << 200 << QString() << notice << false;
    const QString fatal = u"PHP Fatal error:  Uncaught PDOException "_s + QString(400, u'#');
    QTest::newRow("long PHP fatal error") << 500 << u"text/plain"_s << fatal << false << phpMessage << 500
                                          << QString() << fatal.left(300) + u"..." << false;
    const QString warningPage = u"<html><b>Warning</b>: mysqli_connect(): Access denied</html>"_s;
    // HTML that contains a PHP warning is still classed as HTML.
    QTest::newRow("HTML holding a warning is HTML")
        << 200 << u"text/html"_s << warningPage << false << htmlMessage << 200 << warningPage << QString()
        << false;
    // JSON that is not an object counts as a parse error, and its raw text is cut at 200
    // characters.
    QTest::newRow("JSON list") << 201 << u"application/json"_s << uR"([{"message":"ok"}])"_s << false
                               << invalid << 201 << uR"([{"message":"ok"}])"_s << QString() << true;
    QTest::newRow("a bare number") << 200 << u"application/json"_s << u"42"_s << false << invalid << 200
                                   << u"42"_s << QString() << true;
    const QString text = QString(250, u'z');
    QTest::newRow("plain text") << 400 << u"text/plain"_s << text << false << invalid << 400
                                << text.left(200) + u"..." << QString() << true;
    QTest::newRow("empty body") << 500 << u"text/html"_s << QString() << false
                                << u"Empty response from server. Please try again."_s << 500 << QString()
                                << QString() << false;
    // An empty body is a failure even with 201.
    QTest::newRow("empty body with 201")
        << 201 << u"application/json"_s << QString() << false
        << u"Empty response from server. Please try again."_s << 201 << QString() << QString() << false;
    // A 201 with a JSON object succeeds with the default message when the body has none. No status
    // code is kept on success.
    QTest::newRow("201 without message")
        << 201 << u"application/json"_s << uR"({"data":{"id":7}})"_s << true
        << u"Leave request submitted successfully!"_s << 0 << QString() << QString() << false;
    QTest::newRow("201 with message") << 201 << u"application/json"_s << uR"({"message":"Enjoy!"})"_s << true
                                      << u"Enjoy!"_s << 0 << QString() << QString() << false;
    // Failure statuses without a message get a text chosen by status: 404, 503 and 200 each have
    // their own.
    QTest::newRow("404 {}") << 404 << u"application/json"_s << u"{}"_s << false << u"Invalid request data."_s
                            << 404 << QString() << QString() << false;
    QTest::newRow("409 with message")
        << 409 << u"application/json"_s << uR"({"status":"error","message":"Overlaps an approved leave"})"_s
        << false << u"Overlaps an approved leave"_s << 409 << QString() << QString() << false;
    QTest::newRow("503 {}") << 503 << u"application/json"_s << u"{}"_s << false << u"Server error occurred."_s
                            << 503 << QString() << QString() << false;
    QTest::newRow("200 with message")
        << 200 << u"application/json"_s << uR"({"status":"success","message":"Saved"})"_s << false
        << u"Saved"_s << 200 << QString() << QString() << false;
    QTest::newRow("200 {}") << 200 << u"application/json"_s << u"{}"_s << false
                            << u"Unexpected response from server."_s << 200 << QString() << QString()
                            << false;
    // A message that is not a text is shown as its JSON value turned to text.
    QTest::newRow("message that is not text") << 422 << u"application/json"_s << uR"({"message":42})"_s
                                              << false << u"42"_s << 422 << QString() << QString() << false;
}

void TestAnnualLeaveApiService::replies()
{
    QFETCH(int, status);
    QFETCH(QString, contentType);
    QFETCH(QString, body);
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(int, statusCode);
    QFETCH(QString, rawResponse);
    QFETCH(QString, errorDetails);
    QFETCH(bool, parseError);

    m_env.server.setFault(LeaveFixture::insertPath,
                          {{"status", status}, {"content_type", contentType}, {"body", body}});
    DiagnosticsCapture diagnostics;
    const LeaveRequestResult result = submit();
    QCOMPARE(result.success, success);
    QCOMPARE(result.message, message);
    // A missing optional compares as 0 or as empty, which is how the rows write "none".
    QCOMPARE(result.statusCode.value_or(0), statusCode);
    QCOMPARE(result.rawResponse.value_or(QString()), rawResponse);
    QCOMPARE(result.errorDetails.value_or(QString()), errorDetails);
    QCOMPARE(result.parseError.has_value(), parseError);
    if (parseError)
        QVERIFY(!result.parseError->isEmpty());
    // Exactly one request for every reply: failures are not retried.
    QCOMPARE(m_env.leaveRequests().size(), 1);

    QVERIFY(diagnostics.has(u"Response status: " + QString::number(status)));
    // What could not be read as an object is printed before it is classified.
    const bool unreadable = !body.isEmpty() && !QJsonDocument::fromJson(body.toUtf8()).isObject();
    QCOMPARE(diagnostics.hasPrefix(u"JSON Parse Error: "_s), unreadable);
    // Printed cut to the log's limit for reply bodies.
    QCOMPARE(diagnostics.has(u"Raw response: " + Diagnostics::replyBody(body)), unreadable);
}

// Each of the three settings is removed in turn.
void TestAnnualLeaveApiService::missingNameSendsNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("employee_id") << SettingsKeys::employeeId;
    QTest::newRow("first_name") << SettingsKeys::firstName;
    QTest::newRow("last_name") << SettingsKeys::lastName;
}

void TestAnnualLeaveApiService::missingNameSendsNothing()
{
    QFETCH(QString, key);
    // With any of them gone, the service refuses before sending.
    QVERIFY(m_env.services->settings->remove(key));
    const LeaveRequestResult result = submit();
    QVERIFY(!result.success);
    QCOMPARE(result.message, u"User data not found. Please login again."_s);
    QVERIFY(!result.statusCode);
    QVERIFY(m_env.leaveRequests().isEmpty());

    // An empty text counts as present: the request goes out with it.
    QVERIFY(m_env.services->settings->writeString(key, QString()));
    // The fault makes the server accept the request whatever it would do with an empty name.
    m_env.server.setFault(LeaveFixture::insertPath, {{"status", 201}, {"body", "{}"}});
    QVERIFY(submit().success);
    QCOMPARE(m_env.leaveRequests().size(), 1);
}

// Covers both ways a request can end without a reply: the time limit, and a dropped connection.
void TestAnnualLeaveApiService::timeOutAndBrokenConnection()
{
    // A server that never answers: the time limit (shortened here) ends the wait.
    m_env.services->timings.requestTimeLimitCap = 200ms;
    m_env.server.setFault(LeaveFixture::insertPath, {{"hang", true}});
    DiagnosticsCapture diagnostics;
    const QString timeout = u"Exception: Request timeout. Please check your internet connection."_s;
    LeaveRequestResult result = submit();
    QVERIFY(!result.success);
    // A timeout is reported as an unexpected error wrapping the timeout text, and no response
    // status is printed.
    QCOMPARE(result.message, u"Unexpected error occurred: " + timeout);
    QVERIFY(!result.statusCode);
    QVERIFY(diagnostics.has(u"Unexpected error: " + timeout));
    QVERIFY(!diagnostics.hasPrefix(u"Response status"_s));

    // A connection closed without a reply; Qt tries a closed connection twice.
    m_env.server.reset();
    // This time the server drops the connection instead of answering.
    m_env.server.setFault(LeaveFixture::insertPath, {{"drop", true}, {"count", -1}});
    result = submit();
    QVERIFY(!result.success);
    QVERIFY2(result.message.startsWith(u"Network connection error: "_s), qPrintable(result.message));
    // The message must carry some detail after its prefix.
    QVERIFY(result.message.size() > u"Network connection error: "_s.size());
    QVERIFY(!result.statusCode);
    // Not repeated by the client: Qt's own single resend is all the server sees.
    QVERIFY(m_env.leaveRequests().size() <= 2);
}

// Sensitive response headers are printed redacted, and control characters in the body are printed
// escaped, so every diagnostic stays on one line.
void TestAnnualLeaveApiService::diagnosticsRedactSecretsAndEscapeText()
{
    m_env.server.setFault(LeaveFixture::insertPath,
                          {{"status", 500},
                           {"content_type", "text/plain"},
                           {"headers", QJsonObject{{"Set-Cookie", "PHPSESSID=s3cr3t; HttpOnly"},
                                                   {"X-Auth-Token", "t0ken"},
                                                   {"X-Powered-By", "PHP/8.2"}}},
                           {"body", "line one\nWarning\u001B[31m"}});
    DiagnosticsCapture diagnostics;
    const LeaveRequestResult result = submit(u"Trip\tto the\ncoast"_s);
    QCOMPARE(result.message, u"Server configuration error. Please contact administrator."_s);
    // The reason went out as typed; JSON escapes it, so the line stays one line.
    QVERIFY(diagnostics.hasPrefix(u"Request body: "_s));
    QVERIFY(m_env.leaveRequests()[0][u"body"].toString().contains(u"Trip\\tto the\\ncoast"_s));

    // Headers are printed with lowercase names. Cookie and token values are replaced, while other
    // headers are printed as sent.
    const QString headers = diagnostics.lines().filter(u"Response headers: "_s).value(0);
    QVERIFY2(headers.contains(u"set-cookie: [redacted]"_s), qPrintable(headers));
    QVERIFY(headers.contains(u"x-auth-token: [redacted]"_s));
    QVERIFY(headers.contains(u"x-powered-by: PHP/8.2"_s));
    QVERIFY(!headers.contains(u"s3cr3t"_s) && !headers.contains(u"t0ken"_s));
    QVERIFY(diagnostics.has(u"Response body: line one\\nWarning\\x1b[31m"_s));
    for (const QString &line : diagnostics.lines())
        QVERIFY2(!line.contains(u'\n') && !line.contains(QChar(0x1B)), qPrintable(line));
}

// Runs the case on a core application with no GUI.
QTEST_GUILESS_MAIN(TestAnnualLeaveApiService)
#include "tst_annualleaveapiservice.moc"
