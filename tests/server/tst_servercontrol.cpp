#include "devserver.h"
#include "testhttp.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>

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
    void faultExpiresAfterCount();
    void faultWithoutCountLimitLastsUntilReset();
    void skipLetsTheFirstRequestsThrough();
    void requestLogRecordsWhatArrived();

private:
    QString url(const QString &path) const { return m_server.baseUrl() + path; }

    DevServer m_server;
};

void ServerControlTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.output()));
}

void ServerControlTest::init()
{
    m_server.reset();
}

void ServerControlTest::faultReplacesTheAnswer_data()
{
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
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::delayHoldsTheNormalAnswer()
{
    m_server.setFault("/api/ping.php", {{"delay_ms", 50}});
    const TestHttpReply reply = httpGet(url("/api/ping.php"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json().value("status").toString(), QString("success"));
    QVERIFY2(reply.elapsedMs >= 45, qPrintable(QString::number(reply.elapsedMs)));
}

void ServerControlTest::hangingRequestDoesNotBlockOthers()
{
    m_server.setFault("/api/get_logs.php", {{"hang", true}, {"count", 2}});
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> hanging(
        manager.get(QNetworkRequest(QUrl(url("/api/get_logs.php?employee_id=1")))));

    // While it hangs, the server keeps answering on other connections.
    QCOMPARE(httpGet(url("/api/ping.php"), 2000).status, 200);
    const TestHttpReply limited = httpGet(url("/api/get_logs.php?employee_id=1"), 100);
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
    QCOMPARE(reply.status, 0);
    QVERIFY(!reply.timedOut());
    QVERIFY(reply.error != QNetworkReply::NoError);
}

void ServerControlTest::faultExpiresAfterCount()
{
    m_server.setFault("/api/ping.php", {{"status", 503}, {"count", 2}});
    QCOMPARE(httpGet(url("/api/ping.php")).status, 503);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 503);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::faultWithoutCountLimitLastsUntilReset()
{
    m_server.setFault("/api/ping.php", {{"status", 500}, {"count", -1}});
    for (int i = 0; i < 3; ++i)
        QCOMPARE(httpGet(url("/api/ping.php")).status, 500);
    m_server.reset();
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::skipLetsTheFirstRequestsThrough()
{
    m_server.setFault("/api/ping.php", {{"status", 500}, {"skip", 2}});
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 500);
    QCOMPARE(httpGet(url("/api/ping.php")).status, 200);
}

void ServerControlTest::requestLogRecordsWhatArrived()
{
    httpGet(url("/api/get_shift_time.php?user=A%20B&x=1%262"), 5000, {{"Accept", "application/json"}});
    httpPost(url("/api/mark_attendance.php"), "employee_id=7&type=time_in",
             "application/x-www-form-urlencoded");
    m_server.setFault("/__control/requests",
                      {{"status", 500}}); // control paths are neither faulted nor logged

    const QJsonArray log = m_server.requests();
    QCOMPARE(log.size(), 2);
    const QJsonObject get = log[0].toObject();
    QCOMPARE(get.value("method").toString(), QString("GET"));
    QCOMPARE(get.value("path").toString(), QString("/api/get_shift_time.php"));
    QCOMPARE(get.value("raw_query").toString(), QString("user=A%20B&x=1%262"));
    QCOMPARE(get.value("query").toObject(), (QJsonObject{{"user", "A B"}, {"x", "1&2"}}));
    QCOMPARE(get.value("headers").toObject().value("accept").toString(), QString("application/json"));
    const QJsonObject post = log[1].toObject();
    QCOMPARE(post.value("method").toString(), QString("POST"));
    QCOMPARE(post.value("body").toString(), QString("employee_id=7&type=time_in"));
    QCOMPARE(post.value("headers").toObject().value("content-type").toString(),
             QString("application/x-www-form-urlencoded"));

    m_server.reset();
    QCOMPARE(m_server.requests().size(), 0);
}

QTEST_GUILESS_MAIN(ServerControlTest)
#include "tst_servercontrol.moc"
