#include "core/connectivityservice.h"
#include "core/httpclient.h"
#include "core/networkmodule.h"
#include "core/timings.h"
#include "devserver.h"

#include <QDir>
#include <QTest>

using namespace std::chrono_literals;

// The program's own network module, loaded as the app loads it, and one that is not there.
class TestNetworkModule : public QObject
{
    Q_OBJECT

private slots:
    void requestsGoThroughTheLoadedModule()
    {
        DevServer server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        NetworkModule network(QStringLiteral(VORLANE_NETWORK_MODULE_PATH));
        const Timings timings;
        HttpClient http(network, timings);

        const HttpResponse read = QCoro::waitFor(
            http.get(HttpClient::buildUrl(server.baseUrl(), QStringLiteral("/api/ping.php")), 5s));
        // One that changes data goes on the module's connections of its own.
        const HttpResponse change = QCoro::waitFor(
            http.postForm(HttpClient::buildUrl(server.baseUrl(), QStringLiteral("/api/login.php")),
                          {{QStringLiteral("username"), QStringLiteral("alice")},
                           {QStringLiteral("password"), QStringLiteral("alice123")}},
                          5s));

        QVERIFY2(!read.failed(), qPrintable(read.errorText));
        QCOMPARE(read.statusCode, 200);
        // The server's answer to these fields does not matter here: a whole reply came back.
        QVERIFY2(!change.failed(), qPrintable(change.errorText));
        QVERIFY(change.statusCode >= 200);
        QVERIFY(network.stack());
    }

    void aMissingModuleFailsEveryRequestSayingSo()
    {
        NetworkModule network(QDir::temp().filePath(QStringLiteral("no-such-folder/vorlane-network.so")));
        const Timings timings;
        HttpClient http(network, timings);

        const HttpResponse response =
            QCoro::waitFor(http.get(QUrl(QStringLiteral("http://127.0.0.1:9/")), 1s));

        QVERIFY(response.failed());
        QCOMPARE(response.why.kind, ExchangeFailure::Kind::NotConfigured);
        QVERIFY2(response.why.text().contains(u"missing or damaged"), qPrintable(response.why.text()));
        // The connection is unknown rather than absent, so that work goes out and says why it fails.
        SystemConnectivityService connectivity(network);
        QCOMPARE(connectivity.currentKind(), ConnectionKind::Other);
    }
};

QTEST_GUILESS_MAIN(TestNetworkModule)
#include "tst_networkmodule.moc"
