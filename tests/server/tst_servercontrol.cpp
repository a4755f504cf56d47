/*
 * Drives the server's test-control interface through one shared DevServer. Faults set per path can
 * replace, delay, hang, drop, pad or cut replies; a request log records what arrived; and
 * calendar, leave-balance and summary data can be set per employee. initTestCase starts the server
 * once, and init resets it before every test and data row, so faults and the request log never
 * carry over. Most checks go through the testhttp helpers, while rawGet reads bytes straight off a
 * socket where the byte-level framing matters.
 */
#include "devserver.h"
#include "testhttp.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

class ServerControlTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void faultReplacesTheAnswer_data();
    void faultReplacesTheAnswer();
    void faultAddsHeaders();
    void delayHoldsTheNormalAnswer();
    void hangingRequestDoesNotBlockOthers();
    void dropClosesWithoutReply();
    void handledFirstKeepsTheRecordOfAnUnansweredRequest_data();
    void handledFirstKeepsTheRecordOfAnUnansweredRequest();
    void restartKeepsPortAndData();
    void faultExpiresAfterCount();
    void faultWithoutCountLimitLastsUntilReset();
    void skipLetsTheFirstRequestsThrough();
    void requestLogRecordsWhatArrived();
    void calendarDataIsServedAsSet();
    void calendarDataRefusalsChangeNothing_data();
    void calendarDataRefusalsChangeNothing();
    void balanceAndSummarySetByTest();
    void replyFieldsOnTheWire_data();
    void replyFieldsOnTheWire();

private:
    // baseUrl is read on every call rather than stored in the test.
    QString url(const QString &path) const { return m_server.baseUrl() + path; }
    // The employee ID is percent-encoded, so "cal&1 #x" goes out as user=cal%261%20%23x and is not
    // cut short at the '&' or the '#'.
    QJsonArray listData(const QString &endpoint, const QString &employeeId) const
    {
        return httpGet(url(endpoint + "?user=" + QString::fromLatin1(QUrl::toPercentEncoding(employeeId))))
            .json()
            .value("data")
            .toArray();
    }
    // Returns the whole status reply, not just its data; the range is encoded too, so "2025-02-01
    // - 2025-02-28" is sent as 2025-02-01%20-%202025-02-28.
    QJsonObject summaryFor(const QString &employeeId, const QString &range) const
    {
        return httpGet(url("/api/status.php?employee=" +
                           QString::fromLatin1(QUrl::toPercentEncoding(employeeId)) +
                           "&range=" + QString::fromLatin1(QUrl::toPercentEncoding(range))))
            .json();
    }
    // Result of rawGet: the bytes received, and whether the connection was no longer open when
    // reading stopped.
    struct RawReply
    {
        QByteArray bytes;
        bool closed = false;
    };
    RawReply rawGet(const QString &path);

    // Shared by every test: started in initTestCase and reset in init.
    DevServer m_server;
};

void ServerControlTest::initTestCase()
{
    // The server's output is printed if it fails to start, to show why.
    QVERIFY2(m_server.start(), qPrintable(m_server.output()));
}

void ServerControlTest::init()
{
    // Runs before every test function and every data row, clearing the faults and the request log
    // left by the previous one.
    m_server.reset();
}

void ServerControlTest::faultReplacesTheAnswer_data()
{
    // Each row pairs a fault with the reply it must produce. Members left out keep their normal
    // values: no status gives 200, and no content_type gives "application/json; charset=utf-8". An
    // empty content_type sends no Content-Type header at all, which the helper reports as an empty
    // QByteArray.
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("server error with html")
        << QJsonObject{{"status", 500}, {"body", "<html>oops</html>"}, {"content_type", "text/html"}} << 500
        << QByteArray("text/html") << QByteArray("<html>oops</html>");
    QTest::newRow("body only keeps 200 and json type")
        << QJsonObject{{"body", R"({"status":"error","message":"nope"})"}} << 200
        << QByteArray("application/json; charset=utf-8")
        << QByteArray(R"({"status":"error","message":"nope"})");
    QTest::newRow("status only gives an empty body")
        << QJsonObject{{"status", 204}} << 204 << QByteArray("application/json; charset=utf-8")
        << QByteArray();
    QTest::newRow("empty content type sends none")
        << QJsonObject{{"body", "{\"status\":\"success\"}"}, {"content_type", ""}} << 200 << QByteArray()
        << QByteArray("{\"status\":\"success\"}");
    QTest::newRow("latin-1 charset passes through")
        << QJsonObject{{"body", "{}"}, {"content_type", "application/json; charset=iso-8859-1"}} << 200
        << QByteArray("application/json; charset=iso-8859-1") << QByteArray("{}");
}

void ServerControlTest::faultReplacesTheAnswer()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    m_server.setFault("/api/ping.php", fault);
    const TestHttpReply faulted = httpGet(url("/api/ping.php"));
    QCOMPARE(faulted.status, status);
    QCOMPARE(faulted.contentType, contentType);
    QCOMPARE(faulted.body, body);
    // Other paths are untouched.
    QCOMPARE(httpGet(url("/ip")).status, 200);
}

void ServerControlTest::faultAddsHeaders()
{
    // Headers listed in the fault are sent in addition to the default Content-Type, which stays as
    // it would be without them.
    m_server.setFault(
        "/api/insert_Al.php",
        {{"status", 201}, {"body", "{}"}, {"headers", QJsonObject{{"Set-Cookie", "id=1; HttpOnly"}}}});
    const TestHttpReply reply = httpPost(url("/api/insert_Al.php"), "{}", "application/json");
    QCOMPARE(reply.status, 201);
    QVERIFY(reply.headers.contains(qMakePair(QByteArray("Set-Cookie"), QByteArray("id=1; HttpOnly"))));
    QCOMPARE(reply.contentType, QByteArray("application/json; charset=utf-8"));

    // A header cannot smuggle in lines of its own.
    const TestHttpReply refused =
        httpPostJson(url("/__control/fault"),
                     {{"path", "/api/ping.php"}, {"headers", QJsonObject{{"X-A", "1\r\nX-B: 2"}}}});
    QCOMPARE(refused.status, 400);
    // The refused fault was never installed, so ping still answers normally.
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::delayHoldsTheNormalAnswer()
{
    m_server.setFault("/api/ping.php", {{"delay_ms", 50}});
    const TestHttpReply reply = httpGet(url("/api/ping.php"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json().value("status").toString(), QString("success"));
    // The time is measured on the client side, and the bound of 45 ms sits a little under the 50
    // ms asked for.
    QVERIFY2(reply.elapsedMs >= 45, qPrintable(QString::number(reply.elapsedMs)));
}

void ServerControlTest::hangingRequestDoesNotBlockOthers()
{
    // With count 2, exactly two requests hang: the one held by the unanswered QNetworkReply, and
    // the one below that times out after 100 ms.
    m_server.setFault("/api/get_logs.php", {{"hang", true}, {"count", 2}});
    QNetworkAccessManager manager;
    // The unique_ptr is declared after the manager, so it is destroyed first. In the reverse order
    // the manager would delete its child reply and the unique_ptr would then delete it again.
    std::unique_ptr<QNetworkReply> hanging(
        manager.get(QNetworkRequest(QUrl(url("/api/get_logs.php?employee_id=1")))));

    // While it hangs, the server keeps answering on other connections.
    QCOMPARE(httpGet(url("/api/ping.php"), 2000).status, 200);
    const TestHttpReply limited = httpGet(url("/api/get_logs.php?employee_id=1"), 100);
    // timedOut with status 0 means the helper gave up waiting, not that the server answered.
    QVERIFY(limited.timedOut());
    QCOMPARE(limited.status, 0);
    QVERIFY(!hanging->isFinished());

    // The count is used up: the next one is answered.
    QCOMPARE(httpGet(url("/api/get_logs.php?employee_id=1"), 2000).status, 200);
}

void ServerControlTest::dropClosesWithoutReply()
{
    // Until reset, so that the client's automatic resend on a reused connection is dropped too.
    m_server.setFault("/api/ping.php", {{"drop", true}, {"count", -1}});
    const TestHttpReply reply = httpGet(url("/api/ping.php"), 2000);
    // Status 0 without a timeout means the connection ended in an error before the 2000 ms limit.
    QCOMPARE(reply.status, 0);
    QVERIFY(!reply.timedOut());
    QVERIFY(reply.error != QNetworkReply::NoError);
}

void ServerControlTest::handledFirstKeepsTheRecordOfAnUnansweredRequest_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<bool>("handleFirst");
    QTest::addColumn<int>("entries");
    // Each row uses its own employee, so the log count belongs to that row alone. With
    // handle_first the request is processed and stored before the reply hangs, giving one entry; a
    // plain hang stores nothing.
    QTest::newRow("handled first") << "H1" << true << 1;
    QTest::newRow("plain hang") << "H2" << false << 0;
}

void ServerControlTest::handledFirstKeepsTheRecordOfAnUnansweredRequest()
{
    QFETCH(QString, employee);
    QFETCH(bool, handleFirst);
    QFETCH(int, entries);
    QVERIFY(m_server.seedEmployees(
        {QJsonObject{{"employee_id", employee}, {"username", employee}, {"password", "p"}}}));
    m_server.setFault("/api/mark_attendance.php", {{"hang", true}, {"handle_first", handleFirst}});
    // 300 ms is enough to see that no reply comes; the stored record is then checked through a
    // normal request.
    const TestHttpReply unanswered =
        httpPost(url("/api/mark_attendance.php"),
                 "employee_id=" + employee.toUtf8() + "&type=time_in&timestamp=2025-03-04T09:00:00.000",
                 "application/x-www-form-urlencoded", 300);
    QVERIFY(unanswered.timedOut());
    const QJsonArray logs =
        httpGet(url("/api/get_logs.php?employee_id=" + employee)).json().value("data").toArray();
    QCOMPARE(logs.size(), entries);
}

void ServerControlTest::restartKeepsPortAndData()
{
    QVERIFY(
        m_server.seedEmployees({QJsonObject{{"employee_id", "R1"}, {"username", "r1"}, {"password", "p"}}}));
    const QString before = m_server.baseUrl();
    m_server.stop();
    // Once stopped, nothing answers on the old address, so the request fails with status 0 within
    // its 1000 ms.
    QCOMPARE(httpGet(before + "/api/ping.php", 1000).status, 0);
    QVERIFY2(m_server.restart(), qPrintable(m_server.output()));
    // restart must bring the server back on the same port, so the base URL is unchanged.
    QCOMPARE(m_server.baseUrl(), before);
    // R1 was seeded before the stop, and the shift-time request for it still answers 200
    // afterwards.
    QCOMPARE(httpGet(url("/api/get_shift_time.php?user=R1")).status, 200);
}

void ServerControlTest::faultExpiresAfterCount()
{
    // count 2 faults two requests, after which the fault is gone and the normal answer returns.
    m_server.setFault("/api/ping.php", {{"status", 503}, {"count", 2}});
    QCOMPARE(httpGet(url("/api/ping.php")).status, 503);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 503);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::faultWithoutCountLimitLastsUntilReset()
{
    // count -1 sets no limit, so only reset removes the fault.
    m_server.setFault("/api/ping.php", {{"status", 500}, {"count", -1}});
    for (int i = 0; i < 3; ++i)
        QCOMPARE(httpGet(url("/api/ping.php")).status, 500);
    m_server.reset();
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::skipLetsTheFirstRequestsThrough()
{
    // skip 2 lets two requests through unchanged. With no count given, the third is faulted and
    // the fourth is normal again, so one faulted reply is the default here.
    m_server.setFault("/api/ping.php", {{"status", 500}, {"skip", 2}});
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 500);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::requestLogRecordsWhatArrived()
{
    // The query holds an encoded space and an encoded '&'; the log must keep it as sent in
    // raw_query and decoded in query.
    httpGet(url("/api/get_shift_time.php?user=A%20B&x=1%262"), 5000, {{"Accept", "application/json"}});
    httpPost(url("/api/mark_attendance.php"), "employee_id=7&type=time_in",
             "application/x-www-form-urlencoded");
    m_server.setFault("/__control/requests",
                      {{"status", 500}}); // control paths are neither faulted nor logged

    // Only the two API requests are logged. The calls made through /__control/fault and
    // /__control/requests add nothing to the log, and the 500 fault set on /__control/requests
    // does not stop requests() from working.
    const QJsonArray log = m_server.requests();
    QCOMPARE(log.size(), 2);
    const QJsonObject get = log[0].toObject();
    QCOMPARE(get.value("method").toString(), QString("GET"));
    QCOMPARE(get.value("path").toString(), QString("/api/get_shift_time.php"));
    QCOMPARE(get.value("raw_query").toString(), QString("user=A%20B&x=1%262"));
    QCOMPARE(get.value("query").toObject(), (QJsonObject{{"user", "A B"}, {"x", "1&2"}}));
    // The log keys header names in lower case: the request sent "Accept" and is read back as
    // "accept".
    QCOMPARE(get.value("headers").toObject().value("accept").toString(), QString("application/json"));
    const QJsonObject post = log[1].toObject();
    QCOMPARE(post.value("method").toString(), QString("POST"));
    QCOMPARE(post.value("body").toString(), QString("employee_id=7&type=time_in"));
    QCOMPARE(post.value("headers").toObject().value("content-type").toString(),
             QString("application/x-www-form-urlencoded"));

    m_server.reset();
    // reset empties the request log as well as clearing faults.
    QCOMPARE(m_server.requests().size(), 0);
}

void ServerControlTest::calendarDataIsServedAsSet()
{
    // Any ID, also one that is not an employee and needs encoding in a query.
    const QString id = "cal&1 #x";
    QVERIFY(m_server.setSchedules(id, {QJsonObject{{"description", "Christmas Holiday"},
                                                   {"from_date", "2025-12-24"},
                                                   {"to_date", "2025-12-26"}}}));
    QVERIFY(m_server.setOffDays(
        id, {QJsonObject{{"day_off", "sunday"}, {"from_date", "2025-06-01"}, {"to_date", "2025-06-30"}}}));
    QVERIFY(m_server.setAlternateOffDays(
        id,
        {QJsonObject{{"alternate_Date", "Saturday"}, {"from_date", "2025-06-09"}, {"to_date", "2025-06-09"}},
         QJsonObject{
             {"alternate_Date", "2025-06-15"}, {"from_date", "2025-06-16"}, {"to_date", "2025-06-16"}}}));
    // The first leave row gives only dates. The server fills in final_status "Approved", an empty
    // description, and no_of_leaves 2, the day count of 2025-06-03 to 2025-06-04 inclusive. The
    // second row's own final_status and description are served as given.
    QVERIFY(m_server.setAnnualLeave(id, {QJsonObject{{"from_date", "2025-06-03"}, {"to_date", "2025-06-04"}},
                                         QJsonObject{{"from_date", "2025-07-01"},
                                                     {"to_date", "2025-07-01"},
                                                     {"description", "Trip"},
                                                     {"final_status", "pending"},
                                                     {"no_of_leaves", 1}}}));

    // The members the client reads, with the kinds it reads them as.
    QCOMPARE(listData("/api/get_schedules.php", id).size(), 1);
    const QJsonObject schedule = listData("/api/get_schedules.php", id).first().toObject();
    QCOMPARE(schedule.value("description").toString(), QString("Christmas Holiday"));
    QCOMPARE(schedule.value("from_date").toString(), QString("2025-12-24"));
    QCOMPARE(schedule.value("to_date").toString(), QString("2025-12-26"));
    QCOMPARE(listData("/api/get_off_days.php", id).first().toObject().value("day_off").toString(),
             QString("sunday"));
    const QJsonArray alternates = listData("/api/get_alternate_off.php", id);
    QCOMPARE(alternates.size(), 2);
    QCOMPARE(alternates[0].toObject().value("alternate_Date").toString(), QString("Saturday"));
    QCOMPARE(alternates[1].toObject().value("from_date").toString(), QString("2025-06-16"));
    const QJsonArray leave = listData("/api/get_annual_leave.php", id);
    QCOMPARE(leave.size(), 2);
    QCOMPARE(leave[0].toObject().value("final_status").toString(), QString("Approved"));
    QCOMPARE(leave[0].toObject().value("description").toString(), QString());
    QCOMPARE(leave[0].toObject().value("no_of_leaves").toInt(), 2);
    QCOMPARE(leave[1].toObject().value("final_status").toString(), QString("pending"));
    QCOMPARE(leave[1].toObject().value("description").toString(), QString("Trip"));

    // A call replaces only what it names; an empty list empties it.
    QVERIFY(m_server.setSchedules(id, {}));
    QVERIFY(listData("/api/get_schedules.php", id).isEmpty());
    QCOMPARE(listData("/api/get_alternate_off.php", id).size(), 2);
    // Another employee's data is their own.
    QVERIFY(listData("/api/get_alternate_off.php", "cal").isEmpty());
}

void ServerControlTest::calendarDataRefusalsChangeNothing_data()
{
    // Each row is a /__control/calendar body plus a text that the error message must contain.
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("reason");

    const QJsonObject goodRow{{"description", "New"}, {"from_date", "2025-01-01"}, {"to_date", "2025-01-01"}};
    QTest::newRow("no employee") << QJsonObject{{"schedules", QJsonArray{goodRow}}} << "employee_id";
    QTest::newRow("list not an array")
        << QJsonObject{{"employee_id", "r1"}, {"schedules", goodRow}} << "schedules must be an array";
    // Month 13 makes from_date fail to parse; the message names the row by its list and index.
    QTest::newRow("date that does not parse")
        << QJsonObject{{"employee_id", "r1"},
                       {"off_days",
                        QJsonArray{QJsonObject{
                            {"day_off", "Sunday"}, {"from_date", "2025-13-01"}, {"to_date", "2025-12-31"}}}}}
        << "off_days[0]: from_date and to_date";
    QTest::newRow("text member missing")
        << QJsonObject{{"employee_id", "r1"},
                       {"alternate_off",
                        QJsonArray{QJsonObject{{"from_date", "2025-01-01"}, {"to_date", "2025-01-01"}}}}}
        << "alternate_Date must be text";
    QTest::newRow("unknown member") << QJsonObject{{"employee_id", "r1"}, {"schedule", QJsonArray{}}}
                                    << "Unknown member: schedule";
    QTest::newRow("balance not an object")
        << QJsonObject{{"employee_id", "r1"}, {"balance", 18}} << "balance must be an object or null";
    // "2025-3" is refused as a month key.
    QTest::newRow("month that is not one")
        << QJsonObject{{"employee_id", "r1"}, {"month_summaries", QJsonObject{{"2025-3", QJsonObject{}}}}}
        << "is not a month";
    // The good part of a refused call is not taken either.
    QTest::newRow("good part beside a bad one")
        << QJsonObject{{"employee_id", "r1"},
                       {"schedules", QJsonArray{goodRow}},
                       {"leave",
                        QJsonArray{QJsonObject{
                            {"from_date", "2025-01-01"}, {"to_date", "2025-01-02"}, {"no_of_leaves", 1.5}}}}}
        << "no_of_leaves must be a whole number";
}

void ServerControlTest::calendarDataRefusalsChangeNothing()
{
    QFETCH(QJsonObject, body);
    QFETCH(QString, reason);

    const QJsonObject oldRow{{"description", "Old"}, {"from_date", "2024-01-01"}, {"to_date", "2024-01-01"}};
    // A known schedule is set first, so any change made by the refused call would show up.
    QVERIFY(m_server.setSchedules("r1", {oldRow}));
    const TestHttpReply reply = httpPostJson(url("/__control/calendar"), body);
    QCOMPARE(reply.status, 400);
    // The check is on a substring, so the message may carry more detail around the named reason.
    QVERIFY2(reply.json().value("message").toString().contains(reason), reply.body.constData());
    const QJsonArray schedules = listData("/api/get_schedules.php", "r1");
    QCOMPARE(schedules.size(), 1);
    // Still the single "Old" row: a refused call leaves the schedules as they were, even the row's
    // own good part.
    QCOMPARE(schedules.first().toObject().value("description").toString(), QString("Old"));
}

void ServerControlTest::balanceAndSummarySetByTest()
{
    QVERIFY(
        m_server.seedEmployees({QJsonObject{{"employee_id", "b1"}, {"username", "b1"}, {"password", "pw"}}}));
    // Values go out as given: a number and a numeric text.
    QVERIFY(m_server.setLeaveBalance("b1", 18, "7"));
    const QJsonArray balance = listData("/api/annual_leave.php", "b1");
    QCOMPARE(balance.size(), 1);
    QCOMPARE(balance.first().toObject().value("total_annual_leave"), QJsonValue(18));
    QCOMPARE(balance.first().toObject().value("remaining_annual_leave"), QJsonValue("7"));
    // After removal the endpoint still reports success, with an empty data array.
    QVERIFY(m_server.removeLeaveBalance("b1"));
    const TestHttpReply none = httpGet(url("/api/annual_leave.php?user=b1"));
    QCOMPARE(none.json().value("status").toString(), QString("success"));
    QVERIFY(none.json().value("data").toArray().isEmpty());

    const QJsonObject anyMonth{{"present_days", 10}, {"absent_days", 2}};
    const QJsonObject february{{"present_days", 3}};
    // Without a month, the summary is served for any month. With "2025-02" it is served only for
    // February, and it wins over the general one for a February range.
    QVERIFY(m_server.setSummary("b1", anyMonth));
    QVERIFY(m_server.setSummary("b1", february, "2025-02"));
    const QJsonObject reply = summaryFor("b1", "2025-02-01 - 2025-02-28");
    QCOMPARE(reply.value("success"), QJsonValue(true));
    QCOMPARE(reply.value("data").toObject().value("attendance_summary").toObject(), february);
    // A March range has no monthly summary, so the general one is returned.
    QCOMPARE(summaryFor("b1", "2025-03-01 - 2025-03-14").value("data").toObject().value("attendance_summary"),
             QJsonValue(anyMonth));
    // Any value goes out as it is, so a summary of the wrong kind can be served.
    QVERIFY(m_server.setSummary("b1", QJsonArray{1, 2}));
    QCOMPARE(summaryFor("b1", "2025-03-01 - 2025-03-14").value("data").toObject().value("attendance_summary"),
             QJsonValue(QJsonArray{1, 2}));

    // Removed: the server counts again (b1 has no check-ins: the two past weekdays are absent).
    QVERIFY(m_server.setSummary("b1", QJsonValue::Null));
    QVERIFY(m_server.setSummary("b1", QJsonValue::Null, "2025-02"));
    // 2025-02-03 is a Monday and 2025-02-04 a Tuesday, the two weekdays counted as absent.
    const QJsonObject counted = summaryFor("b1", "2025-02-03 - 2025-02-04")
                                    .value("data")
                                    .toObject()
                                    .value("attendance_summary")
                                    .toObject();
    QCOMPARE(counted.value("present_days"), QJsonValue(0));
    QCOMPARE(counted.value("absent_days"), QJsonValue(2));
}

// What the server sends for one GET: the whole reply by its Content-Length, or what came before
// the server closed the connection.
ServerControlTest::RawReply ServerControlTest::rawGet(const QString &path)
{
    // Host and port come from the base URL for a plain TCP connection.
    const QUrl base(m_server.baseUrl());
    QTcpSocket socket;
    socket.connectToHost(base.host(), static_cast<quint16>(base.port()));
    // With no connection an empty RawReply is returned, with closed false; the caller's check for
    // the header end then fails on it.
    if (!socket.waitForConnected(2000))
        return {};
    // A minimal HTTP/1.1 GET with only a Host header, leaving the connection open so that a close
    // by the server can be seen.
    socket.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The trailing \r\n makes the capture take the whole number; the match is case-sensitive, on
    // the header block as the server writes it.
    static const QRegularExpression contentLength(QStringLiteral("Content-Length: (\\d+)\r\n"));
    RawReply reply;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // Reading stops once the headers are in and the body has reached Content-Length; headers
        // ending at index 100 with Content-Length 10 need 114 bytes. Without a matching
        // Content-Length, reading goes on until the server closes or the 5-second deadline passes.
        const qsizetype end = reply.bytes.indexOf("\r\n\r\n");
        if (end > 0) {
            // first(end + 2) keeps the last header's \r\n, so the pattern can match that header
            // too.
            const auto match = contentLength.match(QString::fromLatin1(reply.bytes.first(end + 2)));
            if (match.hasMatch() && reply.bytes.size() - end - 4 >= match.captured(1).toLongLong())
                break;
        }
        // waitForReadyRead returns false on timeout or when the connection closes, ending the loop
        // either way.
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        reply.bytes += socket.readAll();
    }
    // Picks up anything that arrived with the last wait.
    reply.bytes += socket.readAll();
    // closed comes from the socket state after all reading is done.
    reply.closed = socket.state() != QAbstractSocket::ConnectedState;
    return reply;
}

void ServerControlTest::replyFieldsOnTheWire_data()
{
    // Each row gives a fault, a piece that must appear in the header block, the exact body after
    // the blank line, and whether the server closes the connection.
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("closed");

    // A 302 with a Location header and no body must go out with the reason phrase "Found".
    QTest::newRow("redirect") << QJsonObject{{"status", 302},
                                             {"headers", QJsonObject{{"Location", "http://x/y"}}}}
                              << QByteArray("HTTP/1.1 302 Found\r\n") << QByteArray() << false;
    QTest::newRow("cookie") << QJsonObject{{"body", "{}"},
                                           {"headers", QJsonObject{{"Set-Cookie", "S=1; Path=/"}}}}
                            << QByteArray("Set-Cookie: S=1; Path=/\r\n") << QByteArray("{}") << false;
    // body_base64 gives the body as base64 text; the reply must carry the decoded two bytes with
    // Content-Length 2.
    QTest::newRow("raw bytes") << QJsonObject{{"body_base64",
                                               QString::fromLatin1(QByteArray("\xe9\xff").toBase64())}}
                               << QByteArray("Content-Length: 2\r\n") << QByteArray("\xe9\xff") << false;
    // pad_to 6 fills the 2-byte body with four spaces up to 6 bytes and declares a length of 6.
    QTest::newRow("padded") << QJsonObject{{"body", "{}"}, {"pad_to", 6}}
                            << QByteArray("Content-Length: 6\r\n") << QByteArray("{}    ") << false;
    // cut_after 4 keeps Content-Length at 10 but sends only "0123" and then closes, so rawGet
    // stops on the close rather than on the length.
    QTest::newRow("cut short") << QJsonObject{{"body", "0123456789"}, {"cut_after", 4}}
                               << QByteArray("Content-Length: 10\r\n") << QByteArray("0123") << true;
}

void ServerControlTest::replyFieldsOnTheWire()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(bool, closed);
    m_server.setFault("/api/ping.php", fault);
    const RawReply reply = rawGet(QStringLiteral("/api/ping.php"));
    const qsizetype end = reply.bytes.indexOf("\r\n\r\n");
    QVERIFY2(end > 0, reply.bytes.constData());
    // The head piece is searched for in the header block including its last \r\n, and the body is
    // everything after the blank line.
    QVERIFY2(reply.bytes.first(end + 2).contains(head), reply.bytes.constData());
    QCOMPARE(reply.bytes.mid(end + 4), body);
    // Only a reply cut short ends the connection.
    QCOMPARE(reply.closed, closed);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(ServerControlTest)
#include "tst_servercontrol.moc"
