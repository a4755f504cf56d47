/*
 * Drives real exchanges against local sockets, a development server, a test proxy and a fake
 * connectivity service, and checks that each kind of failure gets its own ExchangeFailure kind and
 * its own sentence. Each row picks a setup that changes the URL, the application proxy, a server
 * fault, the time limit or the connectivity. exchange() then sends one GET and judges it requiring
 * a success status. init and cleanup reset the server, the connectivity and the global proxy, so
 * no row leaks into the next.
 */
#include "core/apiresult.h"
#include "core/exchangefailure.h"
#include "core/httpclient.h"
#include "core/timings.h"
#include "devserver.h"
#include "fakeconnectivityservice.h"
#include "testcertificate.h"
#include "testnetwork.h"
#include "testproxy.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;
using Kind = ExchangeFailure::Kind;

// Registering Kind lets it serve as a QTest data column.
Q_DECLARE_METATYPE(ExchangeFailure::Kind)

// Real failures over sockets on 127.0.0.1, each told apart in the employee's words.
class TestExchangeFailure : public QObject
{
    Q_OBJECT

private:
    // A name only the test proxy knows (it resolves it to 127.0.0.1): Qt sends nothing for
    // 127.0.0.1 through a proxy.
    static inline const QString proxiedHost = QStringLiteral("attendance.test");

    // Listens on a port chosen by the system, and the probe closes as it goes out of scope. The
    // returned URL then names a local port with nothing listening, which gives a refused
    // connection.
    QString freePortUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }

    // Builds a fresh client for every call so each row's timings apply, and waits at most 2 s. The
    // reply must have a success status to count as accepted.
    ApiReply exchange(const QString &url, Timings timings = {})
    {
        HttpClient http(testNetwork(), timings);
        http.setConnectivity(&m_connectivity);
        const HttpResponse response = QCoro::waitFor(http.get(QUrl(url), 2s));
        return ApiReply::judge(response, Acceptance::StatusSuccess);
    }

    DevServer m_server;
    TestCertificate m_certificate;
    FakeConnectivityService m_connectivity{ConnectionKind::Ethernet};

private slots:
    void initTestCase()
    {
        // The certificate must exist before the server starts, because its TLS side takes the
        // certificate's arguments.
        QVERIFY2(m_certificate.isValid(), qPrintable(m_certificate.error()));
        QVERIFY2(m_server.start(m_certificate.serverArguments()), qPrintable(m_server.output()));
    }
    void init()
    {
        // Clears server faults and restores Ethernet, so a fault or a "no network" state from one
        // row never reaches the next.
        m_server.reset();
        m_connectivity.setKind(ConnectionKind::Ethernet);
    }
    // The application proxy is process-wide; without this, one row's proxy would carry every later
    // request.
    void cleanup() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    void eachFailureIsToldApart_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        // Expected texts are prefixes; rows ending in "(" leave room for the reason Qt gives.
        QTest::newRow("refused port")
            << "refused" << Kind::NotAnswering << "The server is not answering (connection refused).";
        QTest::newRow("unknown host")
            << "unknown host" << Kind::HostNotFound << "The server nowhere.test cannot be found.";
        QTest::newRow("hang at a short limit")
            << "hang" << Kind::NotAnswering << "The server is not answering (no reply within 300 ms).";
        QTest::newRow("proxy sign-in (407)") << "407" << Kind::ProxySignIn << "The proxy needs a sign-in";
        QTest::newRow("proxy refuses (403 to CONNECT)")
            << "proxy refuses" << Kind::ProxyRefused << "The proxy refused the request (";
        QTest::newRow("bad certificate")
            << "certificate" << Kind::Certificate << "The server's certificate is not trusted (";
        QTest::newRow("500") << "500" << Kind::ServerError << "The server answered with an error (HTTP 500).";
        QTest::newRow("HTML body")
            << "html" << Kind::ServerError
            << "The server answered with an error (a reply that does not read as JSON).";
        QTest::newRow("no network at all")
            << "no network" << Kind::NoNetwork << "This computer has no network connection.";
    }

    void eachFailureIsToldApart()
    {
        QFETCH(QString, setup);
        QFETCH(Kind, kind);
        QFETCH(QString, text);

        const QString ping = QStringLiteral("/api/ping.php");
        TestProxy proxy;
        QVERIFY(proxy.listen());
        proxy.resolve(proxiedHost);
        // Built for every row, but applied only in the proxy rows.
        const QNetworkProxy httpProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port());
        QString url = m_server.baseUrl() + ping;
        Timings timings;
        if (setup == u"refused") {
            url = freePortUrl() + ping;
        } else if (setup == u"unknown host") {
            // The SOCKS side of the test proxy answers "host unreachable", as for a name it
            // cannot resolve; no name server is asked.
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), proxy.port()));
            url = QStringLiteral("http://nowhere.test/api/ping.php");
        } else if (setup == u"hang") {
            // The hang fault never answers, and the 300 ms cap cuts the 2 s limit, so the sentence
            // names 300 ms.
            m_server.setFault(ping, {{"hang", true}});
            timings.requestTimeLimitCap = 300ms;
        } else if (setup == u"407" || setup == u"proxy refuses") {
            if (setup == u"407")
                proxy.requireSignIn(QStringLiteral("ann"), QStringLiteral("proxy-pass"));
            else
                proxy.setRefusing(true);
            QNetworkProxy::setApplicationProxy(httpProxy);
            url =
                QStringLiteral("http://%1:%2%3").arg(proxiedHost, m_server.baseUrl().section(u':', -1), ping);
        } else if (setup == u"certificate") {
            url = m_server.tlsBaseUrl() + ping;
        } else if (setup == u"500") {
            m_server.setFault(ping, {{"status", 500}, {"body", "{}"}});
        } else if (setup == u"html") {
            m_server.setFault(ping, {{"status", 200},
                                     {"body", "<html><body>Sign in</body></html>"},
                                     {"content_type", "text/html"}});
        } else if (setup == u"no network") {
            // With connectivity reported as None, a refused local port is blamed on the missing
            // network instead of on the server.
            m_connectivity.setKind(ConnectionKind::None);
            url = freePortUrl() + ping;
        }

        const ApiReply reply = exchange(url, timings);
        QVERIFY(!reply.accepted());
        QVERIFY(reply.failure);
        // On a mismatch, the message shows both the employee-facing sentence and the raw error
        // text.
        QVERIFY2(reply.failure->kind == kind, qPrintable(reply.failureText() + u" | " + reply.errorText));
        QVERIFY2(reply.failureText().startsWith(text), qPrintable(reply.failureText()));
    }

    void certificateReasonNamesTheProblem()
    {
        // The self-signed server certificate is not trusted here, so its reason must appear in the
        // sentence.
        const ApiReply reply = exchange(m_server.tlsBaseUrl() + QStringLiteral("/api/ping.php"));
        QVERIFY(reply.failure);
        // Qt's words for it, in brackets after the sentence.
        QVERIFY2(reply.failureText().contains(u"self signed", Qt::CaseInsensitive) ||
                     reply.failureText().contains(u"self-signed", Qt::CaseInsensitive),
                 qPrintable(reply.failureText()));
    }

    void trustedCertificateIsNoFailure()
    {
        // With the test certificate trusted through TrustedScope, the same TLS address is
        // accepted.
        const TestCertificate::TrustedScope trusted(m_certificate);
        const ApiReply reply = exchange(m_server.tlsBaseUrl() + QStringLiteral("/api/ping.php"));
        QVERIFY2(reply.accepted(), qPrintable(reply.failureText()));
    }
};

QTEST_GUILESS_MAIN(TestExchangeFailure)
#include "tst_exchangefailure.moc"
