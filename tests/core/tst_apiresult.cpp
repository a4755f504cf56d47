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
        if (outcome == Outcome::BadBody)
            QCOMPARE(judged.errorKind, QStringLiteral("FormatException"));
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
