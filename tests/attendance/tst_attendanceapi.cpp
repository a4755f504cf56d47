/*
 * Runs AttendanceApi against a local DevServer that is started once and reset before each test,
 * and checks what actually reaches the wire. The server records every request as a JSON object
 * with its method, path, body, headers, raw_query and decoded query. Per-path faults make it
 * answer with chosen statuses, bodies, drops, hangs or truncations. The HttpClient is built over
 * the test's own Timings object, and one test depends on changes to that object's time-limit cap
 * reaching requests sent later. Each test awaits the API's coroutines to completion and then
 * inspects the outcome kind and the recorded requests.
 */
#include "attendance/attendanceapi.h"
#include "awaittask.h"
#include "core/httpclient.h"
#include "core/timings.h"
#include "devserver.h"
#include "testnetwork.h"

#include <QJsonArray>
#include <QTest>

using namespace std::chrono_literals;
using Kind = ApiReply::Outcome;

namespace {
// Faults are set and recorded requests compared on this path, so it must match the path the API
// posts marks to.
const QString markPath = QStringLiteral("/api/mark_attendance.php");
}

class TestAttendanceApi : public QObject
{
    Q_OBJECT

private:
    DevServer m_server;
    // Shared with the HttpClient; tests set requestTimeLimitCap on it after construction to
    // shorten request limits.
    Timings m_timings;
    // Held by pointer because the client and API can only be built in initTestCase, once the
    // server has started and its base URL is known.
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<AttendanceApi> m_api;

    // Gives an empty object when nothing was recorded, so the later value() lookups fail their
    // comparisons instead of indexing an empty array.
    QJsonObject lastRequest()
    {
        const QJsonArray requests = m_server.requests();
        return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
    }

private slots:
    void initTestCase()
    {
        // On failure the server's own output becomes the test message, which is usually the only
        // clue to why it did not start.
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        m_http = std::make_unique<HttpClient>(testNetwork(), m_timings);
        m_api = std::make_unique<AttendanceApi>(*m_http, m_server.baseUrl());
        // E001 with shift start 09:05:00 is seeded once here; the log and shift-time tests rely on
        // it.
        QVERIFY(m_server.seedEmployees({QJsonObject{{"employee_id", "E001"},
                                                    {"username", "e001"},
                                                    {"password", "secret"},
                                                    {"shift_start", "09:05:00"}}}));
    }
    void init()
    {
        // Clears faults and recorded requests, so judging can count exactly one request. It also
        // drops any cap left over from the timeout test, restoring the normal limits.
        m_server.reset();
        m_timings.requestTimeLimitCap.reset();
    }

    // Each endpoint has its own limit, observed through requestSent: 8000 ms for a mark and for
    // reads, 10000 ms for a late mark, 5000 ms for ping.
    void eachRequestLeavesWithItsTimeLimit()
    {
        QStringList sent;
        const QMetaObject::Connection recording =
            connect(m_http.get(), &HttpClient::requestSent, this,
                    [&sent](const QByteArray &method, const QUrl &url, std::chrono::milliseconds timeLimit) {
                        sent.append(QStringLiteral("%1 %2 %3")
                                        .arg(QString::fromLatin1(method), url.path())
                                        .arg(timeLimit.count()));
                    });
        const QString id = QStringLiteral("E001");
        await(
            m_api->markAttendance(id, QStringLiteral("time_in"), QStringLiteral("2025-03-04T09:15:02.120")));
        await(m_api->markLateAttendance(id, QStringLiteral("Late by 12 min. Reason: traffic")));
        await(m_api->ping());
        await(m_api->getLogs(id));
        await(m_api->getShiftTime(id));
        // The lambda holds a reference to the local list, so it must stop listening before the
        // list goes out of scope.
        disconnect(recording);
        QCOMPARE(sent, QStringList({QStringLiteral("POST /api/mark_attendance.php 8000"),
                                    QStringLiteral("POST /api/mark_attendance.php 10000"),
                                    QStringLiteral("GET /api/ping.php 5000"),
                                    QStringLiteral("GET /api/get_logs.php 8000"),
                                    QStringLiteral("GET /api/get_shift_time.php 8000")}));
    }

    // The form fields must arrive in this order, with the timestamp's colons percent-encoded as
    // %3A and no Authorization header. Header names are matched case-insensitively, and the
    // content type value is lowered before comparing.
    void markAttendanceSendsTheFormInOrder()
    {
        const QString id = QStringLiteral("E001");
        const auto outcome = await(
            m_api->markAttendance(id, QStringLiteral("time_in"), QStringLiteral("2025-03-04T09:15:02.120")));
        QCOMPARE(outcome.outcome, Kind::Accepted);
        const QJsonObject request = lastRequest();
        QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(request.value("path").toString(), markPath);
        QCOMPARE(request.value("body").toString(),
                 QStringLiteral("employee_id=%1&type=time_in&timestamp=2025-03-04T09%3A15%3A02.120").arg(id));
        const QJsonObject headers = request.value("headers").toObject();
        QString contentType;
        for (auto it = headers.begin(); it != headers.end(); ++it) {
            QVERIFY(it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0);
            if (it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
                contentType = it.value().toString();
        }
        QCOMPARE(contentType.toLower(), QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    }

    // A late mark carries a description instead of a timestamp. Spaces become %20, not +, and &
    // and : become %26 and %3A, so "Bus & train" stays inside one field.
    void lateVariantHasNoTimestamp()
    {
        const QString id = QStringLiteral("E001");
        const auto outcome =
            await(m_api->markLateAttendance(id, QStringLiteral("Late by 12 min. Reason: Bus & train")));
        QCOMPARE(outcome.outcome, Kind::Accepted);
        QCOMPARE(lastRequest().value("body").toString(),
                 QStringLiteral("employee_id=%1&type=time_in&description=Late%20by%2012%20min.%20Reason%3A%"
                                "20Bus%20%26%20train")
                     .arg(id));
    }

    void judging_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("status");
        // For a refusal without a message the expected text is the literal string "null".
        QTest::addColumn<QString>("text"); // message (Refused) or error prefix (Exception)
        const QString refusal = QStringLiteral(R"({"status":"error","message":"Shift closed"})");
        QTest::newRow("refusal 200") << QJsonObject{{"status", 200}, {"body", refusal}} << Kind::Refused
                                     << 200 << "Shift closed";
        QTest::newRow("refusal without message")
            << QJsonObject{{"status", 200}, {"body", R"({"status":"nope"})"}} << Kind::Refused << 200
            << "null";
        // The status code decides before the body: a refusal body under 500 still gives HttpError,
        // not Refused.
        QTest::newRow("same body with 500")
            << QJsonObject{{"status", 500}, {"body", refusal}} << Kind::HttpError << 500 << "";
        QTest::newRow("503") << QJsonObject{{"status", 503}, {"body", ""}} << Kind::HttpError << 503 << "";
        QTest::newRow("400") << QJsonObject{{"status", 400}, {"body", refusal}} << Kind::HttpError << 400
                             << "";
        QTest::newRow("html 200") << QJsonObject{{"status", 200},
                                                 {"body", "<html><body>Maintenance</body></html>"},
                                                 {"content_type", "text/html"}}
                                  << Kind::BadBody << 200 << "FormatException";
        QTest::newRow("json array 200")
            << QJsonObject{{"status", 200}, {"body", "[1,2]"}} << Kind::BadBody << 200 << "FormatException";
        // A count of -1 drops every attempt; the outcome is NoReply with status 0.
        QTest::newRow("reset") << QJsonObject{{"drop", true}, {"count", -1}} << Kind::NoReply << 0
                               << "ClientException";
        // Each of these once carried an acceptance: the tap would have counted as sent.
        const QString accepting = QStringLiteral(R"({"status":"success"})");
        // Dropping only the first attempt must still end as NoReply, which shows the API does not
        // send the mark a second time.
        QTest::newRow("reset once, not sent again")
            << QJsonObject{{"drop", true}, {"count", 1}} << Kind::NoReply << 0 << "ClientException";
        // The redirect is not followed: the 302 itself is the outcome, even though the target
        // would accept.
        QTest::newRow("redirect to an accepting answer")
            << QJsonObject{{"status", 302},
                           {"headers",
                            QJsonObject{{"Location", QString(m_server.baseUrl() + u"/api/ping.php")}}}}
            << Kind::HttpError << 302 << "";
        QTest::newRow("cut short after an accepting start")
            << QJsonObject{{"body", accepting}, {"pad_to", 64}, {"cut_after", 20}} << Kind::NoReply << 0
            << "ClientException";
        // A 2 MiB body with an accepting start still ends as NoReply, so an oversized reply is
        // never read as an acceptance.
        QTest::newRow("over the size cap") << QJsonObject{{"body", accepting}, {"pad_to", 2 * 1024 * 1024}}
                                           << Kind::NoReply << 0 << "ClientException";
    }
    // Status is 0 whenever no reply was judged. The message is checked only for Refused, and the
    // error prefix only when the outcome counts as an exception.
    void judging()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(Kind, kind);
        QFETCH(int, status);
        QFETCH(QString, text);
        m_server.setFault(markPath, fault);
        const auto outcome =
            await(m_api->markAttendance(QStringLiteral("Ejudging"), QStringLiteral("time_out"),
                                        QStringLiteral("2025-03-04T17:00:00.000")));
        QCOMPARE(outcome.outcome, kind);
        QCOMPARE(outcome.statusCode, status);
        if (kind == Kind::Refused)
            QCOMPARE(outcome.message, text);
        if (outcome.isException())
            QVERIFY2(outcome.error().startsWith(text), qPrintable(outcome.error()));
        // Sent once, whatever happened to it.
        QCOMPARE(m_server.requests().size(), 1);
    }

    // The server hangs, so only the 300 ms cap can end the request. The upper bound of 3000 ms
    // shows the cap replaced the normal 8000 ms limit.
    void unansweredRequestEndsAtItsTimeLimit()
    {
        m_timings.requestTimeLimitCap = 300ms;
        m_server.setFault(markPath, {{"hang", true}});
        QElapsedTimer elapsed;
        elapsed.start();
        const auto outcome = await(m_api->markAttendance(QStringLiteral("Ex"), QStringLiteral("time_in"),
                                                         QStringLiteral("2025-03-04T09:00:00.000")));
        QCOMPARE(outcome.outcome, Kind::NoReply);
        QVERIFY2(outcome.error().startsWith(QStringLiteral("TimeoutException")), qPrintable(outcome.error()));
        QVERIFY(elapsed.elapsed() >= 270); // a coarse timer may fire up to 5 % early
        QVERIFY(elapsed.elapsed() < 3000);
    }

    // Only a 200 answer counts as reachable, whatever its body or content type. A 204 or 500 is
    // not accepted but still is not NoReply, while a dropped connection is.
    void ping_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("failed");
        QTest::newRow("200") << QJsonObject() << true << false;
        QTest::newRow("200 html") << QJsonObject{{"status", 200},
                                                 {"body", "<html/>"},
                                                 {"content_type", "text/html"}}
                                  << true << false;
        QTest::newRow("204") << QJsonObject{{"status", 204}, {"body", ""}} << false << false;
        QTest::newRow("500") << QJsonObject{{"status", 500}, {"body", ""}} << false << false;
        QTest::newRow("dropped") << QJsonObject{{"drop", true}, {"count", -1}} << false << true;
    }
    void ping()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, reachable);
        QFETCH(bool, failed);
        if (!fault.isEmpty())
            m_server.setFault(QStringLiteral("/api/ping.php"), fault);
        const ApiResult<> outcome = await(m_api->ping());
        QCOMPARE(outcome.accepted(), reachable);
        QCOMPARE(outcome.outcome == Kind::NoReply, failed);
        const QJsonObject request = lastRequest();
        QCOMPARE(request.value("method").toString(), QStringLiteral("GET"));
        // Ping sends no query string at all.
        QCOMPARE(request.value("raw_query").toString(), QString());
    }

    // Values are encoded as URI components: space as %20, each of &, =, # and + escaped, and
    // non-ASCII as UTF-8 bytes. "Zoë" becomes Zo%C3%AB.
    void queryValuesAreEncodedAsComponents_data()
    {
        QTest::addColumn<QString>("employeeId");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("space") << QStringLiteral("E 7") << QStringLiteral("E%207");
        QTest::newRow("ampersand equals hash")
            << QStringLiteral("A&B=C#D") << QStringLiteral("A%26B%3DC%23D");
        QTest::newRow("plus") << QStringLiteral("A+B") << QStringLiteral("A%2BB");
        QTest::newRow("non-ascii") << QStringLiteral("Zoë") << QStringLiteral("Zo%C3%AB");
    }
    void queryValuesAreEncodedAsComponents()
    {
        QFETCH(QString, employeeId);
        QFETCH(QString, encoded);
        const ApiResult<QJsonArray> logs = await(m_api->getLogs(employeeId));
        QCOMPARE(logs.outcome, Kind::Accepted);
        QJsonObject request = lastRequest();
        QCOMPARE(request.value("path").toString(), QStringLiteral("/api/get_logs.php"));
        QCOMPARE(request.value("raw_query").toString(), QStringLiteral("employee_id=") + encoded);
        // The server decodes the raw query back to the original ID, so the encoding round-trips.
        QCOMPARE(request.value("query").toObject().value("employee_id").toString(), employeeId);

        await(m_api->getShiftTime(employeeId));
        request = lastRequest();
        QCOMPARE(request.value("path").toString(), QStringLiteral("/api/get_shift_time.php"));
        // Shift time sends the same ID under the parameter name user rather than employee_id.
        QCOMPARE(request.value("raw_query").toString(), QStringLiteral("user=") + encoded);
        QCOMPARE(request.value("query").toObject().value("user").toString(), employeeId);
    }

    // The log returned right after a mark has that mark first, with its timestamp text unchanged.
    void getLogsReturnsTheData()
    {
        const QString id = QStringLiteral("E001");
        QCOMPARE(await(m_api->markAttendance(id, "time_in", "2025-03-04T09:15:02.120")).outcome,
                 Kind::Accepted);
        const ApiResult<QJsonArray> logs = await(m_api->getLogs(id));
        QCOMPARE(logs.outcome, Kind::Accepted);
        QVERIFY(!logs.value->isEmpty());
        QCOMPARE((*logs.value)[0].toObject().value("timestamp").toString(),
                 QStringLiteral("2025-03-04T09:15:02.120"));
        QCOMPARE((*logs.value)[0].toObject().value("type").toString(), QStringLiteral("time_in"));
    }

    // The raw text is kept alongside the parsed start. Unpadded "9:5" parses to 09:05. When "nine"
    // cannot be parsed, a value still arrives, but with no start and a non-empty parseError.
    void shiftTime()
    {
        const ApiResult<ShiftTime> outcome = await(m_api->getShiftTime(QStringLiteral("E001")));
        QCOMPARE(outcome.outcome, Kind::Accepted);
        QCOMPARE(outcome.value->text, QStringLiteral("09:05:00"));
        QCOMPARE(*outcome.value->start, QTime(9, 5));
        m_server.setFault(QStringLiteral("/api/get_shift_time.php"),
                          {{"status", 200}, {"body", R"({"status":"success","time_in":"9:5"})"}});
        QCOMPARE(*await(m_api->getShiftTime(QStringLiteral("E001"))).value->start, QTime(9, 5));
        m_server.setFault(QStringLiteral("/api/get_shift_time.php"),
                          {{"status", 200}, {"body", R"({"status":"success","time_in":"nine"})"}});
        const ApiResult<ShiftTime> bad = await(m_api->getShiftTime(QStringLiteral("E001")));
        QVERIFY(!bad.value->start);
        QVERIFY(!bad.value->parseError.isEmpty());
    }

    // Only the first two colon-separated parts count: "13:45:10:99" gives 13:45. A single part,
    // letters, empty text or hour 25 give no value.
    void parseShiftTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("start");
        QTest::newRow("padded") << "09:05:00" << QTime(9, 5);
        QTest::newRow("unpadded") << "9:5" << QTime(9, 5);
        QTest::newRow("extra parts") << "13:45:10:99" << QTime(13, 45);
        QTest::newRow("one part") << "9" << QTime();
        QTest::newRow("letters") << "9:xx" << QTime();
        QTest::newRow("empty") << "" << QTime();
        QTest::newRow("hour 25") << "25:00" << QTime();
    }
    void parseShiftTime()
    {
        QFETCH(QString, text);
        QFETCH(QTime, start);
        const auto parsed = AttendanceApi::parseShiftTime(text);
        // An invalid QTime in the table stands for an expected failure, so has_value must match
        // isValid.
        QCOMPARE(parsed.has_value(), start.isValid());
        if (parsed)
            QCOMPARE(*parsed, start);
    }
};

// Runs with a QCoreApplication only, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestAttendanceApi)
#include "tst_attendanceapi.moc"
