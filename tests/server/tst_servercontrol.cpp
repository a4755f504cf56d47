#include "devserver.h"
#include "testhttp.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

class ServerControlTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void faultReplacesTheAnswer_data();
    void faultReplacesTheAnswer();
    void delayHoldsTheNormalAnswer();
    void hangingRequestDoesNotBlockOthers();
    void dropClosesWithoutReply();
    void faultExpiresAfterCount();
    void faultWithoutCountLimitLastsUntilReset();
    void skipLetsTheFirstRequestsThrough();
    void requestLogRecordsWhatArrived();
    void replyFieldsOnTheWire_data();
    void replyFieldsOnTheWire();

private:
    QString url(const QString &path) const { return m_server.baseUrl() + path; }
    struct RawReply
    {
        QByteArray bytes;
        bool closed = false;
    };
    RawReply rawGet(const QString &path);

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

// What the server sends for one GET: the whole reply by its Content-Length, or what came before
// the server closed the connection.
ServerControlTest::RawReply ServerControlTest::rawGet(const QString &path)
{
    const QUrl base(m_server.baseUrl());
    QTcpSocket socket;
    socket.connectToHost(base.host(), static_cast<quint16>(base.port()));
    if (!socket.waitForConnected(2000))
        return {};
    socket.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    static const QRegularExpression contentLength(QStringLiteral("Content-Length: (\\d+)\r\n"));
    RawReply reply;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const qsizetype end = reply.bytes.indexOf("\r\n\r\n");
        if (end > 0) {
            const auto match = contentLength.match(QString::fromLatin1(reply.bytes.first(end + 2)));
            if (match.hasMatch() && reply.bytes.size() - end - 4 >= match.captured(1).toLongLong())
                break;
        }
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        reply.bytes += socket.readAll();
    }
    reply.bytes += socket.readAll();
    reply.closed = socket.state() != QAbstractSocket::ConnectedState;
    return reply;
}

void ServerControlTest::replyFieldsOnTheWire_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("closed");

    QTest::newRow("redirect") << QJsonObject{{"status", 302},
                                             {"headers", QJsonObject{{"Location", "http://x/y"}}}}
                              << QByteArray("HTTP/1.1 302 Found\r\n") << QByteArray() << false;
    QTest::newRow("cookie") << QJsonObject{{"body", "{}"},
                                           {"headers", QJsonObject{{"Set-Cookie", "S=1; Path=/"}}}}
                            << QByteArray("Set-Cookie: S=1; Path=/\r\n") << QByteArray("{}") << false;
    QTest::newRow("raw bytes") << QJsonObject{{"body_base64",
                                               QString::fromLatin1(QByteArray("\xe9\xff").toBase64())}}
                               << QByteArray("Content-Length: 2\r\n") << QByteArray("\xe9\xff") << false;
    QTest::newRow("padded") << QJsonObject{{"body", "{}"}, {"pad_to", 6}}
                            << QByteArray("Content-Length: 6\r\n") << QByteArray("{}    ") << false;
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
    QVERIFY2(reply.bytes.first(end + 2).contains(head), reply.bytes.constData());
    QCOMPARE(reply.bytes.mid(end + 4), body);
    // Only a reply cut short ends the connection.
    QCOMPARE(reply.closed, closed);
}

QTEST_GUILESS_MAIN(ServerControlTest)
#include "tst_servercontrol.moc"
