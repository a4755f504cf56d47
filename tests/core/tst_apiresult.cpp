#include "core/apiresult.h"
#include "core/httpclient.h"

#include <QTest>

using Outcome = ApiReply::Outcome;

// The one judge of attendance server replies, over every acceptance rule.
class TestApiResult : public QObject
{
    Q_OBJECT

private slots:
    void judge_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<Acceptance>("acceptance");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");
        const Acceptance member = Acceptance::StatusSuccess;
        QTest::newRow("success") << 200 << R"({"status":"success"})" << member << Outcome::Accepted << "";
        QTest::newRow("status is not a text")
            << 200 << R"({"status":true,"message":"m"})" << member << Outcome::Refused << "m";
        QTest::newRow("message is a number")
            << 200 << R"({"status":"error","message":7})" << member << Outcome::Refused << "7";
        QTest::newRow("no message") << 200 << R"({"status":"error"})" << member << Outcome::Refused << "null";
        QTest::newRow("201 where 200 is wanted")
            << 201 << R"({"status":"success"})" << member << Outcome::HttpError << "";
        QTest::newRow("JSON list") << 200 << "[]" << member << Outcome::BadBody << "";
        QTest::newRow("success flag")
            << 200 << R"({"success":true})" << Acceptance::SuccessFlag << Outcome::Accepted << "";
        QTest::newRow("success flag as text")
            << 200 << R"({"success":"true"})" << Acceptance::SuccessFlag << Outcome::Refused << "null";
        QTest::newRow("created") << 201 << "{}" << Acceptance::Created << Outcome::Accepted << "";
        QTest::newRow("created, 200") << 200 << "{}" << Acceptance::Created << Outcome::HttpError << "";
        QTest::newRow("status only, HTML")
            << 200 << "<html>" << Acceptance::StatusOnly << Outcome::Accepted << "";
        QTest::newRow("status only, 204") << 204 << "" << Acceptance::StatusOnly << Outcome::HttpError << "";
    }
    void judge()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(Acceptance, acceptance);
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        HttpResponse response;
        response.statusCode = status;
        response.body = body;
        const ApiReply judged = ApiReply::judge(response, acceptance);
        QCOMPARE(judged.outcome, outcome);
        QCOMPARE(judged.statusCode, status);
        QCOMPARE(judged.message, message);
        if (outcome == Outcome::BadBody) {
            QCOMPARE(judged.errorKind, QStringLiteral("FormatException"));
            QCOMPARE(judged.errorText, judged.bodyError);
        }
    }

    void errorStatusStillReadsTheBody_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("object");
        QTest::newRow("empty object") << "{}" << true;
        QTest::newRow("object with message") << R"({"message":"gone"})" << true;
        QTest::newRow("HTML page") << "<html>Not Found</html>" << false;
        QTest::newRow("JSON list") << "[{}]" << false;
        QTest::newRow("empty") << "" << false;
    }
    void errorStatusStillReadsTheBody()
    {
        QFETCH(QString, body);
        QFETCH(bool, object);
        HttpResponse response;
        response.statusCode = 404;
        response.body = body;
        response.headers = {{"X-Request-Id", "42"}};
        const ApiReply judged = ApiReply::judge(response, Acceptance::Created);
        QCOMPARE(judged.outcome, Outcome::HttpError);
        QCOMPARE(judged.hasObjectBody, object);
        QCOMPARE(judged.bodyError.isEmpty(), object);
        QCOMPARE(judged.reply.value(QStringLiteral("message")).toString(),
                 object && body.contains(u"gone") ? QStringLiteral("gone") : QString());
        // An error status is not an exception: errorText stays for the failures it names.
        QVERIFY(judged.errorText.isEmpty());
        QCOMPARE(judged.headers, response.headers);
    }

    void noReplyKeepsTheKindAndText()
    {
        HttpResponse response;
        response.failure = HttpResponse::Failure::TimedOut;
        response.errorText = QStringLiteral("No reply within 5 ms");
        const ApiReply judged = ApiReply::judge(response);
        QCOMPARE(judged.outcome, Outcome::NoReply);
        QVERIFY(judged.isException());
        QCOMPARE(judged.error(), QStringLiteral("TimeoutException: No reply within 5 ms"));
    }
};

QTEST_GUILESS_MAIN(TestApiResult)
#include "tst_apiresult.moc"
