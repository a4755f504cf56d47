#include "core/httpclient.h"
#include "core/timings.h"
#include "devserver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    QUrl url(const QString &path, const HttpFields &query = {}) const
    {
        return HttpClient::buildUrl(m_server.baseUrl(), path, query);
    }

    DevServer m_server;
    Timings m_timings;
    HttpClient m_http{m_timings};

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.output())); }
    void init() { m_server.reset(); }

    void bodyIsDecodedWithTheNamedCharset_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("expected");
        // The server sends "café" as UTF-8 bytes; only a UTF-8 charset reads them back as sent.
        QTest::newRow("utf-8") << "application/json; charset=utf-8"
                               << "café";
        QTest::newRow("quoted, upper case") << R"(application/json; charset="UTF-8")"
                                            << "café";
        QTest::newRow("no charset means ISO-8859-1") << "application/json"
                                                     << "cafÃ©";
        QTest::newRow("iso-8859-1") << "text/html; charset=iso-8859-1"
                                    << "cafÃ©";
        QTest::newRow("unknown charset falls back") << "text/plain; charset=x-made-up"
                                                    << "cafÃ©";
    }

    void bodyIsDecodedWithTheNamedCharset()
    {
        QFETCH(QString, contentType);
        QFETCH(QString, expected);
        m_server.setFault(QStringLiteral("/api/ping.php"),
                          {{"status", 200}, {"body", QStringLiteral("café")}, {"content_type", contentType}});
        const HttpResponse response = QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 5s));
        QVERIFY(!response.failed());
        QCOMPARE(response.body, expected);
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
        QTest::newRow("answer after the limit") << QJsonObject{{"delay_ms", 2000}};
    }

    void timeLimitCoversTheWholeExchange()
    {
        QFETCH(QJsonObject, fault);
        m_server.setFault(QStringLiteral("/api/ping.php"), fault);
        const HttpResponse response = QCoro::waitFor(m_http.get(url(QStringLiteral("/api/ping.php")), 150ms));
        QCOMPARE(response.failure, HttpResponse::Failure::TimedOut);
        QCOMPARE(response.statusCode, 0);
        QCOMPARE(response.errorKind(), QStringLiteral("TimeoutException"));
        QVERIFY(response.errorText.contains(QStringLiteral("150 ms")));
    }

    void timeLimitCapShortensLongLimits()
    {
        Timings shortened;
        shortened.requestTimeLimitCap = 100ms;
        HttpClient capped(shortened);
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
        closed.close();
        const HttpResponse response = QCoro::waitFor(
            m_http.get(QUrl(u"http://127.0.0.1:" + QString::number(port) + u"/api/ping.php"), 5s));
        QCOMPARE(response.failure, HttpResponse::Failure::Network);
        QCOMPARE(response.errorKind(), QStringLiteral("ClientException"));
        QVERIFY(!response.errorText.isEmpty());
    }

    void queryValuesCannotChangeTheQuery()
    {
        const QString tricky = QStringLiteral("a&b=c#d+e f/é");
        const HttpResponse response = QCoro::waitFor(m_http.get(
            url(QStringLiteral("/api/get_logs.php"), {{QStringLiteral("employee_id"), tricky}}), 5s));
        QVERIFY(!response.failed());
        const QJsonArray log = m_server.requests();
        QCOMPARE(log.size(), 1);
        const QJsonObject query = log[0].toObject().value("query").toObject();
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
        QCOMPARE(json.value("body").toString(), QStringLiteral(R"({"id":5})"));

        const QJsonObject form = log[1].toObject();
        QCOMPARE(form.value("headers").toObject().value("content-type").toString(),
                 QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        QCOMPARE(
            form.value("body").toString(),
            QStringLiteral("employee_id=10%2001%26x&type=time_in&timestamp=2026-12-15T08%3A00%3A00.000"));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
