/*
 * Runs LateReasonScreenState end to end against a local DevServer, which records every request and
 * can be given a fault for each path, while a ManualClock fixes the current time. init builds
 * fresh services for each test. openScreen builds the Workday and the screen, and submit types a
 * reason and awaits submitReason. Each test then reads the recorded AI and attendance requests,
 * the screen's error text and signals, the printed diagnostics, and the log the server keeps. The
 * AI check runs first. The attendance post goes out only when the check passes or fails in a way
 * the screen proceeds past. cleanup waits for background work to finish before it destroys the
 * fixture's objects.
 */
#include "attendance/attendancekeys.h"
#include "awaittask.h"
#include "devserver.h"
#include "diagnosticscapture.h"
#include "late/latereasonscreenstate.h"
#include "manualclock.h"
#include "testhttp.h"
#include "testservices.h"
#include "workday/workday.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The seeded employee. Its id appears in the expected form body, in the tap-memory key and in the
// log query.
const QString employee = u"1001"_s;
// The same key is given to the server in initTestCase and to the app's environment by
// servicesWith, so keyOnlyInItsHeader can look for it everywhere except the AI request's header.
const QString aiKey = u"sk-test-5f1c9a"_s;
const QString aiPath = u"/v1/messages"_s;
const QString markPath = u"/api/mark_attendance.php"_s;
// The test's day. init sets the clock to 09:08 on it, 8 minutes after the seeded 09:00:00 shift,
// which matches openScreen's default lateMinutes of 8.
const QDate day(2025, 3, 4);
const QString goodReason = u"Car broke down on the highway"_s;
// The whole AI request body for goodReason, as it must leave the app.
const QString expectedAiBody =
    u"{\"model\":\"claude-haiku-4-5-20251001\",\"max_tokens\":100,\"messages\":[{\"role\":\"user\","
    u"\"content\":\""
    u"You are strictly validating an employee late arrival reason.\\n"
    u"Respond ONLY with JSON: {\\\"valid\\\": true} or {\\\"valid\\\": false, \\\"reason\\\": \\\"short "
    u"explanation why\\\"}\\n"
    u"\\n"
    u"REJECT if the reason:\\n"
    u"- Is vague or dismissive (e.g. \\\"i was busy\\\", \\\"had work\\\", \\\"was sleeping\\\", \\\"got "
    u"late\\\", "
    u"\\\"i was late\\\")\\n"
    u"- Does not explain a specific cause\\n"
    u"- Is fewer than 5 meaningful words\\n"
    u"- Contains gibberish or random characters\\n"
    u"- Is completely off-topic\\n"
    u"\\n"
    u"ACCEPT only if it describes a specific, believable situation \\n"
    u"(e.g. \\\"Car broke down on the highway\\\", \\\"Doctor appointment ran late\\\", \\n"
    u"\\\"Heavy traffic due to road accident\\\", \\\"Power outage at home\\\")\\n"
    u"\\n"
    u"Reason to validate: \\\"Car broke down on the highway\\\"\"}]}"_s;

// A Messages API reply whose text is the given verdict text.
QJsonObject aiReplyWithText(const QString &text)
{
    // Puts the verdict text in a single text block of the reply's content array.
    const QJsonObject reply{{"type", "message"},
                            {"role", "assistant"},
                            {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}};
    // Returned as a fault object. setFault makes the server answer with this status and serialised
    // body instead of its own verdict.
    return {{"status", 200}, {"body", QString::fromUtf8(QJsonDocument(reply).toJson())}};
}
} // namespace

// The late reason screen's logic against the reference server and its AI stand-in.
class TestLateReasonScreenState : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and reset in init, so each test starts with an empty request
    // record and no faults.
    DevServer m_server;
    // Recreated by init for each test and set forward by minutesAreCountedAtSending between
    // opening and sending.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<TestServices> m_env;
    // Built by openScreen rather than init, because it needs the services' app, which
    // missingAiSettingSkipsTheService replaces first.
    std::unique_ptr<Workday> m_workday;

    // Adds to the environment only the AI settings named in aiKeys. The address points at the same
    // server and the key is aiKey, so passing one name leaves the other unset.
    std::unique_ptr<TestServices> servicesWith(const QStringList &aiKeys)
    {
        QProcessEnvironment extra;
        if (aiKeys.contains(AppConfig::aiServiceUrlKey))
            extra.insert(AppConfig::environmentName(AppConfig::aiServiceUrlKey), m_server.baseUrl());
        if (aiKeys.contains(AppConfig::aiServiceKeyKey))
            extra.insert(AppConfig::environmentName(AppConfig::aiServiceKeyKey), aiKey);
        return std::make_unique<TestServices>(m_server.baseUrl(), extra);
    }
    // The screen as a check-in of the test's day opens it.
    std::unique_ptr<LateReasonScreenState> openScreen(const QString &scheduledTime = u"09:00:00"_s,
                                                      qint64 lateMinutes = 8)
    {
        // A fresh Workday for each screen, kept in the fixture so that it lives at least as long
        // as the screen it is handed to.
        m_workday = std::make_unique<Workday>(m_env->app());
        // The lateness is computed when the screen opens. minutesAreCountedAtSending shows that
        // the sent description recounts the minutes at submit time instead.
        const LateArrival arrival{employee, Lateness{scheduledTime, m_clock->now().date(), lateMinutes}};
        return std::make_unique<LateReasonScreenState>(m_env->app(), *m_workday, arrival);
    }
    // The day's tap memory says checked in: what the Workday writes once the server took it.
    bool checkInRemembered()
    {
        // The key uses the fixed day, not the clock, so after the clock passes midnight this still
        // reads the test day's entry. Only the value time_in counts as checked in.
        return m_env->settings->readString(SettingsKeys::attStateLastType(employee, day)) == u"time_in"_s;
    }
    // Types the reason and presses the button once.
    void submit(LateReasonScreenState &screen, const QString &reason)
    {
        screen.setReasonText(reason);
        // Waits for the whole attempt, AI check and post included, so the assertions that follow
        // see its final state.
        await(screen.submitReason());
    }
    // Keeps the server's recorded requests to one path, in the order they arrived.
    QJsonArray requestsTo(const QString &path)
    {
        QJsonArray found;
        for (const QJsonValue &request : m_server.requests())
            if (request[u"path"].toString() == path)
                found.append(request);
        return found;
    }
    QString lastDescription()
    {
        // A separate HTTP read of the server's log for the employee. It returns the description of
        // the last entry, or an empty text when there is none.
        const QJsonArray logs = httpGet(m_server.baseUrl() + u"/api/get_logs.php?employee_id=" + employee)
                                    .json()[u"data"]
                                    .toArray();
        return logs.isEmpty() ? QString() : logs.last()[u"description"].toString();
    }

private slots:
    void initTestCase()
    {
        // The server's output is shown when it fails to start.
        QVERIFY2(m_server.start({u"--ai-key"_s, aiKey}), qPrintable(m_server.output()));
        // Seeded once for the whole case. The 09:00:00 shift matches openScreen's default
        // scheduled time.
        QVERIFY(m_server.seedEmployees({QJsonObject{{"employee_id", employee},
                                                    {"username", "alice"},
                                                    {"password", "alice123"},
                                                    {"shift_start", "09:00:00"}}}));
    }
    void init()
    {
        m_server.reset();
        // 09:08 on the test day, which gives the 8 minutes that the expected descriptions use.
        m_clock = std::make_unique<ManualClock>(QDateTime(day, QTime(9, 8)));
        // Both AI settings are present by default. Only missingAiSettingSkipsTheService removes
        // one.
        m_env = servicesWith({AppConfig::aiServiceUrlKey, AppConfig::aiServiceKeyKey});
    }
    void cleanup()
    {
        // Retries until no background task is left, so work a test started (such as the post after
        // the screen closed) finishes before the objects it uses are destroyed. The Workday goes
        // first because it was built from the services' app.
        QTRY_VERIFY(m_env->background.count() == 0);
        m_workday.reset();
        m_env.reset();
        m_clock.reset();
    }

    // Checks the exact bytes of both requests for an accepted reason.
    void acceptedReasonOnTheWire()
    {
        auto screen = openScreen();
        QSignalSpy closing(screen.get(), &LateReasonScreenState::closeRequested);
        // The surrounding spaces and the newline are trimmed before sending, so both the AI prompt
        // and the description carry goodReason alone.
        submit(*screen, u"  "_s + goodReason + u"\n"_s);

        const QJsonArray ai = requestsTo(aiPath);
        QCOMPARE(ai.size(), 1);
        QCOMPARE(ai[0][u"method"].toString(), u"POST"_s);
        const QJsonObject headers = ai[0][u"headers"].toObject();
        QCOMPARE(headers[u"content-type"].toString(), u"application/json"_s);
        QCOMPARE(headers[u"anthropic-version"].toString(), u"2023-06-01"_s);
        QCOMPARE(headers[u"x-api-key"].toString(), aiKey);
        // Compares the whole body, so any change to the prompt text, model or token limit fails
        // here.
        QCOMPARE(ai[0][u"body"].toString(), expectedAiBody);

        const QJsonArray marks = requestsTo(markPath);
        QCOMPARE(marks.size(), 1);
        // Form-encoded, with spaces as %20 and the colon as %3A. The 8 comes from the clock's
        // 09:08 against the 09:00 start.
        QCOMPARE(
            marks[0][u"body"].toString(),
            u"employee_id=1001&type=time_in&description=Late%20by%208%20min.%20Reason%3A%20Car%20broke%20down%20on%20the%20highway"_s);
        // The AI key goes only to the AI service, never to the attendance server.
        QVERIFY(!marks[0][u"headers"].toObject().contains(u"x-api-key"_s));
        QCOMPARE(lastDescription(), u"Late by 8 min. Reason: Car broke down on the highway"_s);

        QCOMPARE(closing.size(), 1);
        // Checked with QTRY because the Workday writes the tap memory after the screen has already
        // asked to close.
        QTRY_VERIFY(checkInRemembered());
        QVERIFY(screen->isSubmitting()); // it closes as it is
        QCOMPARE(screen->validationError(), QString());
    }

    // Searches printed lines, files on disk, the error text and every recorded request for the key
    // outside its one header.
    void keyOnlyInItsHeader()
    {
        DiagnosticsCapture printed;
        auto screen = openScreen();
        // A failing exchange first: its diagnostic line must not carry the key either.
        m_env->timings.requestTimeLimitCap = 100ms;
        m_server.setFault(aiPath, {{"hang", true}});
        m_server.setFault(markPath, {{"status", 500}});
        submit(*screen, goodReason);
        m_server.reset();
        submit(*screen, goodReason);
        QCOMPARE(screen->isSubmitting(), true);

        // At least the AI timeout line must be printed, otherwise the loop below would pass
        // without checking anything.
        QVERIFY(!printed.lines().isEmpty());
        for (const QString &line : printed.lines())
            QVERIFY2(!line.contains(aiKey), qPrintable(line));
        // Nothing on disk: the settings file and the data folder.
        for (QDirIterator it(m_env->dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(aiKey.toUtf8()), qPrintable(file.fileName()));
        }
        QVERIFY(!screen->validationError().contains(aiKey));
        for (const QJsonValue &request : m_server.requests()) {
            QJsonObject rest = request.toObject();
            // Takes the headers out so that the AI request's one permitted key header can be
            // checked and removed, leaving everything else to be searched.
            QJsonObject headers = rest.take(u"headers"_s).toObject();
            if (request[u"path"].toString() == aiPath)
                QCOMPARE(headers.take(u"x-api-key"_s).toString(), aiKey);
            const QByteArray others = QJsonDocument(rest).toJson() + QJsonDocument(headers).toJson();
            QVERIFY2(!others.contains(aiKey.toUtf8()), others.constData());
        }
    }

    // Rows cover the AI's answers and failures. A rejection shows a message and sends nothing,
    // while any other outcome proceeds to the post.
    void verdicts_data()
    {
        QTest::addColumn<QJsonObject>("aiFault"); // empty: the stand-in's own answer
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");    // empty: sent to the server
        QTest::addColumn<QString>("diagnostic"); // start of the one line printed, or empty
        const QString fallback = u"Please write a proper, meaningful reason for being late."_s;
        const QString vague = u"I was busy with some stuff"_s;
        QTest::newRow("acceptance") << QJsonObject() << goodReason << QString() << QString();
        QTest::newRow("rejection") << QJsonObject() << vague
                                   << u"The reason is vague; name the specific cause."_s << QString();
        // A rejection with no usable reason falls back to the fixed request for a meaningful
        // reason.
        QTest::newRow("rejection without reason")
            << aiReplyWithText(u"{\"valid\": false}"_s) << goodReason << fallback << QString();
        QTest::newRow("rejection with an empty reason")
            << aiReplyWithText(u"{\"valid\": false, \"reason\": \"\"}"_s) << goodReason << fallback
            << QString();
        QTest::newRow("wrapped in prose")
            << aiReplyWithText(u"Verdict: {\"valid\": false, \"reason\": \"Say what broke.\"} Done."_s)
            << goodReason << u"Say what broke."_s << QString();
        QTest::newRow("over lines") << aiReplyWithText(
                                           u"{\n\"valid\": false,\n\"reason\": \"Say what broke.\"\n}"_s)
                                    << goodReason << u"Say what broke."_s << QString();
        // valid given as a text instead of a boolean cannot be read as a verdict, so the post goes
        // out without printing anything.
        QTest::newRow("valid as the text false")
            << aiReplyWithText(u"{\"valid\": \"false\", \"reason\": \"no\"}"_s) << goodReason << QString()
            << QString();
        // An HTTP failure from the AI service also proceeds silently, with no diagnostic.
        QTest::newRow("status 500") << QJsonObject{{"status", 500}, {"body", "{}"}} << goodReason << QString()
                                    << QString();
        QTest::newRow("wrong key") << QJsonObject{{"status", 401}, {"body", "{}"}} << goodReason << QString()
                                   << QString();
        // A reply that is not JSON prints one line naming the exception before proceeding.
        QTest::newRow("body not JSON")
            << QJsonObject{{"status", 200}, {"body", "<html>busy</html>"}, {"content_type", "text/html"}}
            << goodReason << QString() << u"AI validation error (proceeding anyway): FormatException"_s;
        QTest::newRow("no content") << QJsonObject{{"status", 200}, {"body", "{\"type\":\"message\"}"}}
                                    << goodReason << QString()
                                    << u"AI validation error (proceeding anyway): "_s;
        QTest::newRow("hang") << QJsonObject{{"hang", true}} << goodReason << QString()
                              << u"AI validation error (proceeding anyway): TimeoutException"_s;
    }
    // message decides the expected path. When it is empty, one post is sent, the screen closes and
    // it stays submitting. Otherwise nothing is posted and submitting is cleared.
    void verdicts()
    {
        QFETCH(QJsonObject, aiFault);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QString, diagnostic);
        // Keeps the hang row to 300 ms.
        m_env->timings.requestTimeLimitCap = 300ms;
        if (!aiFault.isEmpty())
            m_server.setFault(aiPath, aiFault);
        DiagnosticsCapture printed;
        auto screen = openScreen();
        QSignalSpy closing(screen.get(), &LateReasonScreenState::closeRequested);
        submit(*screen, reason);

        // Exactly one AI request in every row: a failed check is not retried.
        QCOMPARE(requestsTo(aiPath).size(), 1);
        QCOMPARE(screen->validationError(), message);
        QCOMPARE(requestsTo(markPath).size(), message.isEmpty() ? 1 : 0);
        QCOMPARE(closing.size(), message.isEmpty() ? 1 : 0);
        QCOMPARE(screen->isSubmitting(), message.isEmpty());
        // The typed text stays as it was, untrimmed, whatever the outcome.
        QCOMPARE(screen->reasonText(), reason);
        if (diagnostic.isEmpty()) {
            QVERIFY2(printed.lines().isEmpty(), qPrintable(printed.lines().join(u'\n')));
        } else {
            // Exactly one diagnostic line, and only its start is compared, because exception texts
            // may carry more detail.
            QCOMPARE(printed.lines().size(), 1);
            QVERIFY2(printed.lines()[0].startsWith(diagnostic), qPrintable(printed.lines()[0]));
        }
    }

    void missingAiSettingSkipsTheService_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no address") << AppConfig::aiServiceKeyKey << AppConfig::aiServiceUrlKey;
        QTest::newRow("no key") << AppConfig::aiServiceUrlKey << AppConfig::aiServiceKeyKey;
    }
    // With either AI setting missing, no AI request is made, the post still goes out, and one
    // diagnostic names the missing setting.
    void missingAiSettingSkipsTheService()
    {
        QFETCH(QString, present);
        QFETCH(QString, missing);
        // Replaces init's services before openScreen, which builds the Workday and the screen from
        // m_env->app().
        m_env = servicesWith({present});
        DiagnosticsCapture printed;
        auto screen = openScreen();
        submit(*screen, goodReason);
        QCOMPARE(requestsTo(aiPath).size(), 0);
        QCOMPARE(requestsTo(markPath).size(), 1);
        QCOMPARE(printed.lines().size(), 1);
        QVERIFY2(printed.lines()[0].startsWith(u"AI validation error (proceeding anyway): Configuration: "_s +
                                               missing + u" is not set"),
                 qPrintable(printed.lines()[0]));
    }

    // Rows show that the HTTP status is judged before the body. A 500 with a success body is a
    // network error, while a 200 with an error status shows the server's message, or null when it
    // has none.
    void lateCheckInOutcomes_data()
    {
        QTest::addColumn<QJsonObject>("markFault");
        QTest::addColumn<QString>("message"); // start of it; empty: accepted
        QTest::newRow("success") << QJsonObject() << QString();
        QTest::newRow("another status")
            << QJsonObject{{"status", 200},
                           {"body", "{\"status\":\"error\",\"message\":\"Already checked in\"}"}}
            << u"Server error: Already checked in"_s;
        QTest::newRow("another status, no message")
            << QJsonObject{{"status", 200}, {"body", "{\"status\":\"error\"}"}} << u"Server error: null"_s;
        QTest::newRow("status 500") << QJsonObject{{"status", 500}, {"body", "{\"status\":\"success\"}"}}
                                    << u"Network error. Please try again."_s;
        QTest::newRow("not JSON")
            << QJsonObject{{"status", 200}, {"body", "OK"}, {"content_type", "text/plain"}}
            << u"Error: The server answered with an error (a reply that does not read as JSON)."_s;
        // The message names 300 ms because that is the cap the test sets, not a fixed limit.
        QTest::newRow("hang") << QJsonObject{{"hang", true}}
                              << u"Error: The server is not answering (no reply within 300 ms)."_s;
    }
    void lateCheckInOutcomes()
    {
        QFETCH(QJsonObject, markFault);
        QFETCH(QString, message);
        m_env->timings.requestTimeLimitCap = 300ms;
        if (!markFault.isEmpty())
            m_server.setFault(markPath, markFault);
        auto screen = openScreen();
        QSignalSpy closing(screen.get(), &LateReasonScreenState::closeRequested);
        QSignalSpy changes(screen.get(), &LateReasonScreenState::changed);
        submit(*screen, goodReason);

        // A failed post is not retried: exactly one request in every row.
        QCOMPARE(requestsTo(markPath).size(), 1);
        if (message.isEmpty()) {
            QCOMPARE(closing.size(), 1);
            QTRY_VERIFY(checkInRemembered());
            QCOMPARE(screen->validationError(), QString());
            return;
        }
        // On failure the screen stays open, keeps the typed text, clears submitting and leaves no
        // check-in memory.
        QCOMPARE(closing.size(), 0);
        QVERIFY2(screen->validationError().startsWith(message), qPrintable(screen->validationError()));
        QVERIFY(!screen->isSubmitting());
        QCOMPARE(screen->reasonText(), goodReason);
        QVERIFY(!checkInRemembered());

        // The next change of the text takes the message away at once; further typing redraws nothing.
        changes.clear();
        // The first edit after an error clears it and emits changed once. The second edit emits
        // nothing, because there is no error left to clear.
        screen->setReasonText(goodReason + u"."_s);
        QCOMPARE(screen->validationError(), QString());
        QCOMPARE(changes.size(), 1);
        screen->setReasonText(goodReason + u".."_s);
        QCOMPARE(changes.size(), 1);
    }

    // Rows that the local rules refuse before anything is sent.
    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << u"Please enter a reason before submitting."_s;
        // Includes an ideographic space, which trimming removes along with the ASCII white space.
        QTest::newRow("only white space")
            << u" \n\t\u3000 "_s << u"Please enter a reason before submitting."_s;
        QTest::newRow("a rule") << u"zzzz zzzz zzzz"_s << u"Please write a meaningful reason."_s;
        // Trimmed first: 9 characters inside the spaces.
        QTest::newRow("trimmed to 9")
            << u"   ab cd efg   "_s << u"Please write a proper reason (at least 10 characters)."_s;
    }
    // Each refusal emits changed exactly once and reaches the server with no request at all, not
    // even the AI check.
    void refusedBeforeSending()
    {
        QFETCH(QString, reason);
        QFETCH(QString, message);
        auto screen = openScreen();
        QSignalSpy changes(screen.get(), &LateReasonScreenState::changed);
        submit(*screen, reason);
        QCOMPARE(screen->validationError(), message);
        QVERIFY(!screen->isSubmitting());
        QCOMPARE(changes.size(), 1);
        QVERIFY(m_server.requests().isEmpty());
    }

    // The opening lateness, given as 9, never reaches the description. The minutes are recounted
    // from the scheduled time at sending, with seconds dropped: 09:00 to 09:20:40 gives 20.
    void minutesAreCountedAtSending_data()
    {
        QTest::addColumn<QString>("scheduled");
        QTest::addColumn<QDateTime>("opened");
        QTest::addColumn<QDateTime>("sent");
        QTest::addColumn<QString>("description");
        QTest::newRow("later than shown")
            << u"09:00:00"_s << QDateTime(day, QTime(9, 8)) << QDateTime(day, QTime(9, 20, 40))
            << u"Late by 20 min. Reason: "_s + goodReason;
        // The count crosses midnight: 23:50 to 00:10 the next day gives 20, not a negative number.
        QTest::newRow("past midnight")
            << u"23:50"_s << QDateTime(day, QTime(23, 59)) << QDateTime(day.addDays(1), QTime(0, 10))
            << u"Late by 20 min. Reason: "_s + goodReason;
    }
    void minutesAreCountedAtSending()
    {
        QFETCH(QString, scheduled);
        QFETCH(QDateTime, opened);
        QFETCH(QDateTime, sent);
        QFETCH(QString, description);
        m_clock->set(opened);
        auto screen = openScreen(scheduled, 9);
        // Moves the clock after the screen opened and before the submit.
        m_clock->set(sent);
        submit(*screen, goodReason);
        QCOMPARE(lastDescription(), description);
    }

    // A scheduled time that cannot be read stops the attempt before the post and shows the raw
    // text in the error.
    void unreadableStartIsAnError()
    {
        auto screen = openScreen(u"9"_s);
        submit(*screen, goodReason);
        QCOMPARE(screen->validationError(), u"Error: Invalid shift time: 9"_s);
        QVERIFY(!screen->isSubmitting());
        QCOMPARE(requestsTo(markPath).size(), 0);
    }

    // The plus sign must be percent-encoded in the form body, or the server would read it as a
    // space.
    void plusReachesTheServerAsAPlus()
    {
        auto screen = openScreen();
        submit(*screen, u"Bus 42+ broke down near the depot"_s);
        QCOMPARE(lastDescription(), u"Late by 8 min. Reason: Bus 42+ broke down near the depot"_s);
    }

    // The 200 ms AI delay keeps the first attempt running. A second submitReason made while
    // submitting ends without sending anything, so each path sees one request.
    void oneAttemptAtATime()
    {
        m_server.setFault(aiPath, {{"delay_ms", 200}});
        auto screen = openScreen();
        screen->setReasonText(goodReason);
        auto first = screen->submitReason();
        QVERIFY(screen->isSubmitting());
        await(screen->submitReason());
        // The first attempt is left unawaited until here so that the second one starts during it.
        QCoro::waitFor(first);
        QCOMPARE(requestsTo(aiPath).size(), 1);
        QCOMPARE(requestsTo(markPath).size(), 1);
    }

    // submit starts the attempt without waiting. Once the AI request is recorded the screen is
    // destroyed, and afterwards no post is sent and no check-in is remembered.
    void screenGoneWhileWaiting()
    {
        m_server.setFault(aiPath, {{"delay_ms", 200}});
        auto screen = openScreen();
        screen->setReasonText(goodReason);
        screen->submit();
        QTRY_COMPARE(requestsTo(aiPath).size(), 1);
        screen.reset();
        QTRY_VERIFY(m_env->background.count() == 0);
        QCOMPARE(requestsTo(markPath).size(), 0);
        QVERIFY(!checkInRemembered());
    }
};

// Runs the case on a core application with no GUI.
QTEST_GUILESS_MAIN(TestLateReasonScreenState)
#include "tst_latereasonscreenstate.moc"
