/*
 * Exercises HttpClient against a local development server. Before each request, the server is
 * given per-path faults such as status, body, headers, delay, hang, drop, cut and padding, and
 * afterwards its request log is read back to see what went over the wire. Each case either uses
 * the shared client or builds one with its own Timings, waits with QCoro::waitFor, and checks the
 * HttpResponse and, where it matters, ApiReply::judge. Together the cases pin down charset
 * decoding, redirects left unfollowed, short or oversized replies, POSTs never resent, connection
 * reuse, cookies, time limits, and the encoding of query and form values.
 */
#include "core/apiresult.h"
#include "core/httpclient.h"
#include "core/timings.h"
#include "devserver.h"
#include "testnetwork.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    // Joins the server's base URL, the path and the query fields through the client's own URL
    // builder, so tests build URLs the same way the client does.
    QUrl url(const QString &path, const HttpFields &query = {}) const
    {
        return HttpClient::buildUrl(m_server.baseUrl(), path, query);
    }

    DevServer m_server;
    Timings m_timings;
    // Declared after m_timings because members are initialized in declaration order, and the
    // client reads the timings when it is built.
    HttpClient m_http{testNetwork(), m_timings};

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.output())); }
    // The log-size checks below assume the server holds only the current case's requests and
    // faults.
    void init() { m_server.reset(); }

    void bodyIsDecodedWithTheNamedCharset_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("expected");
        const QByteArray utf8 = QStringLiteral("café").toUtf8();
        QTest::newRow("utf-8") << utf8 << "application/json; charset=utf-8"
                               << "café";
        QTest::newRow("quoted, upper case") << utf8 << R"(application/json; charset="UTF-8")"
                                            << "café";
        // A named charset is followed even when it is wrong: the UTF-8 bytes C3 A9 read as Latin-1
        // give "Ã©".
        QTest::newRow("iso-8859-1 named wins") << utf8 << "text/html; charset=iso-8859-1"
                                               << "cafÃ©";
        // JSON is UTF-8: a server that names no charset still means it.
        QTest::newRow("no charset, valid UTF-8") << utf8 << "application/json"
                                                 << "café";
        // Bytes that are not valid UTF-8, with no charset named, are read as Latin-1, so 0xE9
        // becomes "é".
        QTest::newRow("no charset, not UTF-8") << QByteArray("caf\xe9") << "application/json"
                                               << "café";
        // A lone C3 is an incomplete UTF-8 sequence, so the whole body falls back to Latin-1 and
        // gives "Ã".
        QTest::newRow("no charset, UTF-8 cut in a character") << QByteArray("caf\xc3") << "text/plain"
                                                              << "cafÃ";
        // An unknown charset name is treated as if none were named.
        QTest::newRow("unknown charset, valid UTF-8") << utf8 << "text/plain; charset=x-made-up"
                                                      << "café";
    }

    void bodyIsDecodedWithTheNamedCharset()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, contentType);
        QFETCH(QString, expected);
        // The body travels as base64 inside the JSON fault, so bytes that are not valid text reach
        // the server exactly as given.
        m_server.setFault(QStringLiteral("/api/ping.php"),
                          {{"status", 200},
                           {"body_base64", QString::fromLatin1(bytes.toBase64())},
                           {"content_type", contentType}});
        const HttpResponse response = QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 5s));
        QVERIFY(!response.failed());
        QCOMPARE(response.body, expected);
    }

    void redirectIsAnAnswerNotFollowed_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::newRow("307 on a POST") << QByteArray("POST") << 307;
        QTest::newRow("308 on a POST") << QByteArray("POST") << 308;
        // Redirects are checked on both methods, including codes that some clients would follow or
        // turn into a GET.
        QTest::newRow("302 on a POST") << QByteArray("POST") << 302;
        QTest::newRow("301 on a GET") << QByteArray("GET") << 301;
        QTest::newRow("302 on a GET") << QByteArray("GET") << 302;
    }

    void redirectIsAnAnswerNotFollowed()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        // The target answers {"status":"success"} to anything; following it would accept.
        const QString target = m_server.baseUrl() + u"/api/ping.php";
        m_server.setFault(QStringLiteral("/api/login.php"),
                          {{"status", status}, {"body", ""}, {"headers", QJsonObject{{"Location", target}}}});
        const HttpResponse response =
            QCoro::waitFor(m_http.send({.method = method,
                                        .url = url(QStringLiteral("/api/login.php")),
                                        .headers = {{"x-api-key", "k-secret"}},
                                        .body = method == "POST" ? "{}" : QByteArray(),
                                        .timeLimit = 5s}));
        // A redirect arrives as an ordinary reply with its own status, not as a failure.
        QVERIFY2(!response.failed(), qPrintable(response.errorText));
        QCOMPARE(response.statusCode, status);
        QCOMPARE(ApiReply::judge(response).outcome, ApiReply::Outcome::HttpError);
        const QJsonArray log = m_server.requests();
        // A single logged request shows the redirect target was never fetched, so the API key went
        // nowhere else.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].toObject().value("path").toString(), QStringLiteral("/api/login.php"));
    }

    void replyCutShortIsAFailure_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        const QString accepting = QStringLiteral(R"({"status":"success"})");
        // The part that arrives is a whole accepting JSON object.
        QTest::newRow("200, body cut") << QJsonObject{{"body", accepting}, {"pad_to", 64}, {"cut_after", 20}};
        QTest::newRow("500, body cut")
            << QJsonObject{{"status", 500}, {"body", accepting}, {"pad_to", 64}, {"cut_after", 20}};
        // cut_after 0 sends headers and no body at all.
        QTest::newRow("normal answer, no body") << QJsonObject{{"cut_after", 0}};
    }

    void replyCutShortIsAFailure()
    {
        QFETCH(QJsonObject, fault);
        m_server.setFault(QStringLiteral("/api/mark_attendance.php"), fault);
        const HttpResponse response =
            QCoro::waitFor(m_http.postForm(url(QStringLiteral("/api/mark_attendance.php")),
                                           {{QStringLiteral("employee_id"), QStringLiteral("1001")},
                                            {QStringLiteral("type"), QStringLiteral("time_in")}},
                                           5s));
        QCOMPARE(response.failure, HttpResponse::Failure::Network);
        // Even when the server sent status 500, a cut reply reports status 0, so it can never be
        // judged on its status.
        QCOMPARE(response.statusCode, 0);
        QCOMPARE(ApiReply::judge(response).outcome, ApiReply::Outcome::NoReply);
    }

    void replyBodyIsCapped_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("failed");
        // The limit is inclusive: exactly maxReplyBytes is accepted, and one byte more fails.
        QTest::newRow("at the cap") << HttpClient::maxReplyBytes << false;
        QTest::newRow("one byte over") << HttpClient::maxReplyBytes + 1 << true;
        QTest::newRow("eight times over") << 8 * HttpClient::maxReplyBytes << true;
    }

    void replyBodyIsCapped()
    {
        QFETCH(qint64, size);
        QFETCH(bool, failed);
        m_server.setFault(QStringLiteral("/api/ping.php"),
                          {{"body", R"({"status":"success"})"}, {"pad_to", size}});
        const HttpResponse response = QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 5s));
        QCOMPARE(response.failed(), failed);
        if (failed) {
            QCOMPARE(response.failure, HttpResponse::Failure::Network);
            QVERIFY2(response.errorText.contains(QStringLiteral("larger than 1048576 bytes")),
                     qPrintable(response.errorText));
            // An oversized body is thrown away, not kept in part.
            QVERIFY(response.body.isEmpty());
        } else {
            QCOMPARE(response.body.size(), size);
        }
    }

    void postIsNeverRepeated_data()
    {
        QTest::addColumn<bool>("connectionInUse");
        QTest::newRow("first request") << false;
        QTest::newRow("after a request to the same server") << true;
    }

    void postIsNeverRepeated()
    {
        QFETCH(bool, connectionInUse);
        // The second row first makes a GET, so an earlier connection to the same server exists
        // when the POST goes out.
        if (connectionInUse)
            QVERIFY(!QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 5s)).failed());
        const QString path = QStringLiteral("/api/mark_attendance.php");
        const HttpFields fields{{QStringLiteral("employee_id"), QStringLiteral("1001")},
                                {QStringLiteral("type"), QStringLiteral("time_in")}};
        // The server closes the connection without a word after reading the request.
        m_server.setFault(path, {{"drop", true}, {"count", 1}});
        const HttpResponse dropped = QCoro::waitFor(m_http.postForm(url(path), fields, 5s));
        QCOMPARE(dropped.failure, HttpResponse::Failure::Network);
        QVERIFY2(dropped.errorText.contains(QStringLiteral("not sent again")), qPrintable(dropped.errorText));
        // Counts how many logged requests went to the attendance path.
        const auto posts = [this, &path] {
            int count = 0;
            for (const QJsonValue &request : m_server.requests())
                count += request.toObject().value("path").toString() == path;
            return count;
        };
        // Only one POST reached the server: the client gave up instead of resending it.
        QCOMPARE(posts(), 1);

        // The next one goes out normally.
        const HttpResponse next = QCoro::waitFor(m_http.postForm(url(path), fields, 5s));
        QVERIFY2(!next.failed(), qPrintable(next.errorText));
        QCOMPARE(posts(), 2);
    }

    void changingRequestsShareAConnectionOfTheirOwnOnlyBackToBack_data()
    {
        QTest::addColumn<int>("idleLimitMs");
        QTest::addColumn<bool>("shared");
        QTest::newRow("back to back (a sync run)") << 60000 << true;
        QTest::newRow("after sitting idle") << 0 << false;
    }

    void changingRequestsShareAConnectionOfTheirOwnOnlyBackToBack()
    {
        QFETCH(int, idleLimitMs);
        QFETCH(bool, shared);
        Timings timings;
        // An idle limit of 60 s keeps the POST connection for the second round; 0 forces a fresh
        // one.
        timings.freshConnectionAfterIdle = std::chrono::milliseconds(idleLimitMs);
        HttpClient http(testNetwork(), timings);
        const QUrl ping = url(QStringLiteral("/api/ping.php"));
        const QUrl mark = url(QStringLiteral("/api/mark_attendance.php"));
        // Two rounds of a GET followed by a POST give two ports for each method to compare.
        for (int i = 0; i < 2; ++i) {
            QCoro::waitFor(http.get(ping, 5s));
            QCoro::waitFor(
                http.postForm(mark, {{QStringLiteral("employee_id"), QStringLiteral("1001")}}, 5s));
        }
        // Groups the client port of each logged request by its method.
        QHash<QString, QList<int>> ports;
        for (const QJsonValue &request : m_server.requests())
            ports[request.toObject().value("method").toString()].append(
                request.toObject().value("client_port").toInt());
        QCOMPARE(ports.value("GET").size(), 2);
        // Reading requests reuse a single connection throughout.
        QCOMPARE(ports.value("GET")[0], ports.value("GET")[1]);
        QCOMPARE(ports.value("POST").size(), 2);
        // The POSTs share a port only when they run back to back within the idle limit.
        QCOMPARE(ports.value("POST")[0] == ports.value("POST")[1], shared);
        // Never on a reading request's connection, which may have sat idle for long.
        QVERIFY(!ports.value("GET").contains(ports.value("POST")[0]));
        QVERIFY(!ports.value("GET").contains(ports.value("POST")[1]));
    }

    void cookiesAreNeitherKeptNorSent()
    {
        // The Set-Cookie header would be stored and sent back by a client that keeps cookies.
        m_server.setFault(QStringLiteral("/api/login.php"),
                          {{"body", R"({"status":"error","message":"no"})"},
                           {"headers", QJsonObject{{"Set-Cookie", "PHPSESSID=abc123; Path=/"}}}});
        const HttpResponse first =
            QCoro::waitFor(m_http.postJson(url(QStringLiteral("/api/login.php")), {{"login", "1001"}}, 5s));
        QCOMPARE(first.statusCode, 200);
        QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 5s));
        QCoro::waitFor(m_http.postJson(url(QStringLiteral("/api/login.php")), {{"login", "1002"}}, 5s));
        const QJsonArray log = m_server.requests();
        // Three requests were logged, and none of them carries a cookie header.
        QCOMPARE(log.size(), 3);
        for (const QJsonValue &request : log)
            QVERIFY2(!request.toObject().value("headers").toObject().contains("cookie"),
                     qPrintable(request.toObject().value("path").toString()));
    }

    void errorStatusIsAReplyNotAFailure()
    {
        m_server.setFault(
            QStringLiteral("/api/ping.php"),
            {{"status", 500}, {"body", QStringLiteral("<html>oops</html>")}, {"content_type", "text/html"}});
        const HttpResponse response = QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 5s));
        QVERIFY(!response.failed());
        QCOMPARE(response.statusCode, 500);
        QCOMPARE(response.body, QStringLiteral("<html>oops</html>"));
        // An HTML body gives no JSON object, even though the reply itself did not fail.
        QVERIFY(!response.jsonObject());
    }

    void redirectIsAnsweredNotFollowed()
    {
        m_server.setFault(
            QStringLiteral("/api/login.php"),
            {{"status", 302}, {"headers", QJsonObject{{"Location", url(QStringLiteral("/ip")).toString()}}}});
        const HttpResponse response = QCoro::waitFor(
            m_http.postJson(url(QStringLiteral("/api/login.php")), QJsonObject{{"login", "1001"}}, 5s));
        QVERIFY(!response.failed());
        QCOMPARE(response.statusCode, 302);
        // The POST went out once, and nothing went to where the redirect pointed.
        const QJsonArray log = m_server.requests();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].toObject().value("path").toString(), QStringLiteral("/api/login.php"));
    }

    void timeLimitCoversTheWholeExchange_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("no answer at all") << QJsonObject{{"hang", true}};
        // A delay of 2000 ms is far past the 150 ms limit, so the time limit fails this exchange
        // the same way as a hang does.
        QTest::newRow("answer after the limit") << QJsonObject{{"delay_ms", 2000}};
    }

    void timeLimitCoversTheWholeExchange()
    {
        QFETCH(QJsonObject, fault);
        m_server.setFault(QStringLiteral("/api/ping.php"), fault);
        const HttpResponse response = QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 150ms));
        QCOMPARE(response.failure, HttpResponse::Failure::TimedOut);
        QCOMPARE(response.statusCode, 0);
        // The error is named TimeoutException, and its text repeats the limit that was used.
        QCOMPARE(response.errorKind(), QStringLiteral("TimeoutException"));
        QVERIFY(response.errorText.contains(QStringLiteral("150 ms")));
    }

    void timeLimitCapShortensLongLimits()
    {
        Timings shortened;
        // The 100 ms cap cuts the 60 s limit asked for below. Finishing well under 30 s shows the
        // cap was applied.
        shortened.requestTimeLimitCap = 100ms;
        HttpClient capped(testNetwork(), shortened);
        m_server.setFault(QStringLiteral("/api/ping.php"), {{"hang", true}});
        QElapsedTimer elapsed;
        elapsed.start();
        const HttpResponse response = QCoro::waitFor(capped.get(url(QStringLiteral("/api/ping.php")), 60s));
        QCOMPARE(response.failure, HttpResponse::Failure::TimedOut);
        QVERIFY(elapsed.elapsed() < 30000);
    }

    void refusedConnectionIsANetworkFailure()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        // Closing right after listening leaves a known port with nothing listening, so the
        // connection is refused.
        closed.close();
        const HttpResponse response = QCoro::waitFor(
            m_http.get(QUrl(u"http://127.0.0.1:" + QString::number(port) + u"/api/ping.php"), 5s));
        QCOMPARE(response.failure, HttpResponse::Failure::Network);
        QCOMPARE(response.errorKind(), QStringLiteral("ClientException"));
        QVERIFY(!response.errorText.isEmpty());
    }

    void queryValuesCannotChangeTheQuery()
    {
        // Holds &, =, #, +, a space, a slash and a non-ASCII letter, any of which would split or
        // cut a raw query.
        const QString tricky = QStringLiteral("a&b=c#d+e f/é");
        const HttpResponse response = QCoro::waitFor(m_http.get(
            url(QStringLiteral("/api/get_logs.php"), {{QStringLiteral("employee_id"), tricky}}), 5s));
        QVERIFY(!response.failed());
        const QJsonArray log = m_server.requests();
        QCOMPARE(log.size(), 1);
        const QJsonObject query = log[0].toObject().value("query").toObject();
        // The server sees exactly one key, whose value is the whole string unchanged.
        QCOMPARE(query.keys(), QStringList{QStringLiteral("employee_id")});
        QCOMPARE(query.value("employee_id").toString(), tricky);
    }

    void jsonAndFormBodiesOnTheWire()
    {
        QCoro::waitFor(m_http.postJson(url(QStringLiteral("/api/check_login_status.php")), {{"id", 5}}, 5s));
        QCoro::waitFor(
            m_http.postForm(url(QStringLiteral("/api/mark_attendance.php")),
                            {{QStringLiteral("employee_id"), QStringLiteral("10 01&x")},
                             {QStringLiteral("type"), QStringLiteral("time_in")},
                             {QStringLiteral("timestamp"), QStringLiteral("2026-12-15T08:00:00.000")}},
                            5s));
        const QJsonArray log = m_server.requests();
        QCOMPARE(log.size(), 2);
        const QJsonObject json = log[0].toObject();
        QCOMPARE(json.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(json.value("headers").toObject().value("content-type").toString(),
                 QStringLiteral("application/json; charset=utf-8"));
        // JSON goes out compact, with no spaces.
        QCOMPARE(json.value("body").toString(), QStringLiteral(R"({"id":5})"));

        const QJsonObject form = log[1].toObject();
        QCOMPARE(form.value("headers").toObject().value("content-type").toString(),
                 QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        // In form bodies a space is encoded as %20 rather than "+", "&" as %26 and ":" as %3A, so
        // no value can add a field.
        QCOMPARE(
            form.value("body").toString(),
            QStringLiteral("employee_id=10%2001%26x&type=time_in&timestamp=2026-12-15T08%3A00%3A00.000"));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
