/*
 * Exercises LoginPageState's sign-in form against the fixture's test server. It covers validation,
 * the login request and its record_login entry, what settings keep after success or failure, and
 * the identity question that follows a success. The state learns the success row's id only after
 * login() returns, from the record request. Answers are written with update_login_log and read
 * back through check_login_status, so several cases check which row an answer reaches when ids
 * arrive late or out of order. DiagnosticsCapture collects printed diagnostics for log-line
 * checks. The last case checks the hour-based greeting table of CuteAvatarDialogState directly.
 */
#include "core/applifecycle.h"
#include "signin/cuteavatardialogstate.h"
#include "signin/identityanswer.h"
#include "signin/loginpagestate.h"
#include "signin/passwordhash.h"
#include "signin/signinkeys.h"
#include "signintesting.h"
#include "testhttp.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Each private slot is one QtTest case; _data slots feed rows to the case of the same name. All
// cases share one fixture started in initTestCase.
class LoginPageStateTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases; a server that fails to start fails the run, with its output as
    // the message.
    void initTestCase() { QVERIFY2(m_env.start(), qPrintable(m_env.server.output())); }
    void init();

    void acceptedSignInStoresTheIdentity_data();
    void acceptedSignInStoresTheIdentity();
    void refusedSignInIsLoggedAsFail_data();
    void refusedSignInIsLoggedAsFail();
    void failedSignInShowsKindAndError_data();
    void failedSignInShowsKindAndError();
    void forgedEmployeeIdStaysOnItsLine();
    void emptyFieldsSendNothing();
    void closingTheWindowCancelsOnlyAnOpenQuestion_data();
    void closingTheWindowCancelsOnlyAnOpenQuestion();
    void storedEmployeeMovesOnAtOnce();
    void legacyCredentialsFillTheForm();

    void yesInTimeOpensTheCalendarPage();
    void noAnswerClearsTheIdentity();
    void focusLostWritesNoResponseThenYesOverwrites();
    void answerBeforeTheLogIdIsActedOnLocally();
    void secondSignInAnswersOnItsOwnRow();
    void lateRecordOfAnEarlierSignInIsNotTaken();
    void deniedIdentityWithoutRememberMeDropsLegacyPassword();
    void greetingFollowsTheHour_data();
    void greetingFollowsTheHour();

private:
    std::unique_ptr<LoginPageState> makeState();
    // Signs in with the seeded account and waits until the success row has its id.
    void signInAndWaitForLogId(LoginPageState &state);
    QString rowDescription(qint64 id);

    SigninFixture m_env;
};

// No account is seeded, unlike on the lock screen, so each case starts with an empty form and
// nothing stored.
void LoginPageStateTest::init()
{
    // Clears any faults and recorded requests left by the previous case, so body lists and counts
    // start empty.
    m_env.server.reset();
    m_env.test->settings->clear();
    m_env.test->timings.requestTimeLimitCap = std::chrono::milliseconds(2000);
    // Replaces the whole timings set; the limits changed afterwards then apply on top of the short
    // timings.
    m_env.test->timings = TestServices::shortTimings();
    // Long enough for the tests that answer; the no-answer test shortens it.
    m_env.test->timings.identityAnswer = std::chrono::milliseconds(60000);
}

std::unique_ptr<LoginPageState> LoginPageStateTest::makeState()
{
    return std::make_unique<LoginPageState>(m_env.test->app());
}

// QTRY is needed because the log id arrives after login() completes, once the record request has
// answered.
void LoginPageStateTest::signInAndWaitForLogId(LoginPageState &state)
{
    state.setEmployeeIdText(SigninFixture::employeeId);
    state.setPasswordText(SigninFixture::password);
    await(state.login());
    QTRY_VERIFY(state.loginLogId().has_value());
}

QString LoginPageStateTest::rowDescription(qint64 id)
{
    // Asks the server for a row's description directly, bypassing the state under test, so cases
    // see what each answer actually wrote to that row.
    const auto reply = httpPostJson(m_env.server.baseUrl() + u"/api/check_login_status.php", {{"id", id}});
    return reply.json().value("description").toString();
}

void LoginPageStateTest::acceptedSignInStoresTheIdentity_data()
{
    QTest::addColumn<bool>("rememberMe");
    QTest::newRow("remember me") << true;
    QTest::newRow("without remember me") << false;
}

void LoginPageStateTest::acceptedSignInStoresTheIdentity()
{
    QFETCH(bool, rememberMe);
    // A placeholder hash that must survive a sign-in without Remember Me.
    m_env.test->settings->writeString(SettingsKeys::passwordHash, u"earlier"_s);
    auto state = makeState();
    QSignalSpy dialog(state.get(), &LoginPageState::identityDialogRequested);
    state->setRememberMe(rememberMe);
    // Padded with spaces to check that the ID is trimmed before it is sent and stored.
    state->setEmployeeIdText(u"  1234 "_s);
    state->setPasswordText(SigninFixture::password);
    await(state->login());

    QCOMPARE(state->errorMessage(), QString());
    QVERIFY(!state->isLoading());
    QCOMPARE(dialog.count(), 1);
    // The dialog is asked for with the username from the server's reply.
    QCOMPARE(dialog.first().first().toString(), SigninFixture::username);
    SettingsStore &settings = *m_env.test->settings;
    QCOMPARE(settings.readString(SettingsKeys::employeeId), u"1234"_s);
    QCOMPARE(settings.readString(SettingsKeys::username), u"jdoe"_s);
    QCOMPARE(settings.readString(SettingsKeys::email), u"jdoe@example.test"_s);
    QCOMPARE(settings.readString(SettingsKeys::firstName), u"Jane"_s);
    QCOMPARE(settings.readString(SettingsKeys::lastName), u"Doe"_s);
    QCOMPARE(settings.readString(SettingsKeys::name), u"Jane Doe"_s);
    // Remember Me stores Argon2id (a salt of its own, not the employee ID); without it the
    // earlier value stays.
    const QString hash = settings.readString(SettingsKeys::passwordHash).value_or(QString());
    if (rememberMe) {
        QVERIFY2(hash.startsWith(u"$argon2id$"_s), qPrintable(hash));
        QVERIFY(PasswordHash::verifyPassword(SigninFixture::password, hash));
    } else {
        QCOMPARE(hash, u"earlier"_s);
    }
    // Signing in on this page stores no session token.
    QVERIFY(!settings.contains(SettingsKeys::sessionToken));

    // The ID goes out trimmed, the password exactly as typed.
    QCOMPARE(m_env.rawBodies(u"/api/login.php"_s),
             QStringList{uR"({"login":"1234","password":" Pw-9f3K!zq "})"_s});
    QCOMPARE(m_env.requestCount(u"/api/login.php"_s), 2); // the bare GET probe first

    // The success record is checked only once its id is known, because it is sent after login()
    // returns.
    QTRY_VERIFY(state->loginLogId().has_value());
    QCOMPARE(
        m_env.rawBodies(u"/api/record_login.php"_s),
        QStringList{uR"({"employee_id":"1234","user_name":"jdoe","pc_name":"TEST-PC",)"
                    uR"("ip_address":"127.0.0.1","login_status":"success","auth_method":"password"})"_s});
}

void LoginPageStateTest::refusedSignInIsLoggedAsFail_data()
{
    // The first row lets the server refuse the wrong password itself. The second returns an error
    // with no message, so the screen shows a generic text and the record a fixed description.
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("description");
    QTest::newRow("server's message")
        << QJsonObject() << u"Invalid employee ID or password"_s << u"Invalid employee ID or password"_s;
    QTest::newRow("no message") << QJsonObject{{"status", 200}, {"body", R"({"status":"error"})"}}
                                << u"Login failed. Please try again."_s << u"Invalid credentials"_s;
}

void LoginPageStateTest::refusedSignInIsLoggedAsFail()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, shown);
    QFETCH(QString, description);
    auto state = makeState();
    state->setEmployeeIdText(u" 1234 "_s);
    state->setPasswordText(u"wrong"_s);
    // An empty fault leaves the server's own refusal in place.
    if (!fault.isEmpty()) {
        fault.insert("skip", 1); // let the probe through
        m_env.server.setFault(u"/api/login.php"_s, fault);
    }
    await(state->login());

    QCOMPARE(state->errorMessage(), shown);
    QVERIFY(!state->isLoading());
    // A refused sign-in stores no employee ID.
    QVERIFY(!m_env.test->settings->contains(SettingsKeys::employeeId));
    // The fail record carries employee_id 0 and the typed, trimmed ID as user_name, and
    // attempted_credentials replaces the password with a placeholder.
    QCOMPARE(m_env.rawBodies(u"/api/record_login.php"_s),
             QStringList{uR"({"employee_id":"0","user_name":"1234","pc_name":"TEST-PC",)"
                         uR"("ip_address":"127.0.0.1","login_status":"fail","auth_method":"password",)"
                         uR"("attempted_credentials":"Employee ID: 1234, Password: [ATTEMPTED]",)"
                         uR"("description":")"_s +
                         description + u"\"}"_s});
}

void LoginPageStateTest::failedSignInShowsKindAndError_data()
{
    // Each row breaks the login reply in a different way. The expected text is a prefix of the
    // message shown, beginning with the error kind before the colon.
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("shown");
    // A reply whose employee_id is a number, not text, which the state must reject as a type
    // error.
    const QString userWithNumber =
        uR"({"status":"success","user":{"employee_id":1234,"username":"jdoe","email":"e","firstname":"J","lastname":"D"}})"_s;
    QTest::newRow("status 500") << QJsonObject{{"status", 500}, {"body", "{}"}}
                                << u"Exception: Server returned status code 500"_s;
    QTest::newRow("time-out") << QJsonObject{{"hang", true}} << u"TimeoutException: No reply within"_s;
    QTest::newRow("not JSON") << QJsonObject{{"status", 200},
                                             {"body", "<html>"},
                                             {"content_type", "text/html"}}
                              << u"FormatException: Reply is not a JSON object"_s;
    QTest::newRow("numeric employee_id") << QJsonObject{{"status", 200}, {"body", userWithNumber}}
                                         << u"TypeError: user.employee_id is not a text"_s;
}

void LoginPageStateTest::failedSignInShowsKindAndError()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, shown);
    // A 300 ms limit makes the time-out row finish quickly.
    m_env.test->timings.requestTimeLimitCap = std::chrono::milliseconds(300);
    auto state = makeState();
    QSignalSpy dialog(state.get(), &LoginPageState::identityDialogRequested);
    state->setEmployeeIdText(u"1234"_s);
    state->setPasswordText(SigninFixture::password);
    fault.insert("skip", 1); // let the probe through
    m_env.server.setFault(u"/api/login.php"_s, fault);
    // Captures diagnostics printed during login() so the error-kind line can be checked.
    DiagnosticsCapture printed;
    await(state->login());

    QVERIFY2(state->errorMessage().startsWith(shown), qPrintable(state->errorMessage()));
    QVERIFY(!state->isLoading());
    QCOMPARE(dialog.count(), 0);
    // No failure leaves an employee ID or a password hash behind.
    QVERIFY(!m_env.test->settings->contains(SettingsKeys::employeeId));
    QVERIFY(!m_env.test->settings->contains(SettingsKeys::passwordHash));
    const auto records = m_env.bodies(u"/api/record_login.php"_s);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0]["login_status"], "fail");
    QCOMPARE(records[0]["employee_id"], "0");
    // "Error: {kind} — {error}" with an em dash, where the screen shows "{kind}: {error}".
    const QString kind = shown.section(u':', 0, 0);
    // The box's second line (what failed, in the employee's words) is the screen's alone.
    const QString error = state->errorMessage().section(u'\n', 0, 0).mid(kind.size() + 2);
    // Worked example: for the time-out row, kind is TimeoutException and error is the first line
    // of the message after "TimeoutException: ". The record therefore reads "Error:
    // TimeoutException — No reply within…".
    QCOMPARE(records[0]["description"].toString(), u"Error: "_s + kind + u" \u2014 "_s + error);
    QVERIFY(printed.has(u"🔴 [LOGIN] CATCH ERROR TYPE: "_s + kind));
}

// An employee ID containing a newline is printed with the newline escaped as backslash-n. It stays
// on one log line, and no separate line that looks like a success message appears.
void LoginPageStateTest::forgedEmployeeIdStaysOnItsLine()
{
    auto state = makeState();
    state->setEmployeeIdText(u"1001\n🟢 [LOGIN] Login successful!"_s);
    state->setPasswordText(u"wrong"_s);
    DiagnosticsCapture printed;
    await(state->login());
    QVERIFY(!state->isLoading());
    QVERIFY(printed.has(u"🟢 [LOGIN] Employee ID: 1001\\n🟢 [LOGIN] Login successful!"_s));
    QVERIFY(!printed.has(u"🟢 [LOGIN] Login successful!"_s));
}

// Each empty field gets its own message, and no request is sent, not even the probe.
void LoginPageStateTest::emptyFieldsSendNothing()
{
    auto state = makeState();
    state->setEmployeeIdText(QString());
    state->setPasswordText(QString());
    await(state->login());
    QCOMPARE(state->employeeIdError(), u"Please enter your Employee ID"_s);
    QCOMPARE(state->passwordError(), u"Please enter your password"_s);
    QVERIFY(!state->isLoading());
    QCOMPARE(m_env.server.requests().size(), 0);
}

void LoginPageStateTest::closingTheWindowCancelsOnlyAnOpenQuestion_data()
{
    // Closing queues a cancelled record only while the identity question is still open, whether or
    // not focus was lost.
    QTest::addColumn<QString>("before"); // what happened before the window closed
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("ID typed") << u"typed"_s << false;
    QTest::newRow("sign-in refused") << u"refused"_s << false;
    QTest::newRow("question open") << u"open"_s << true;
    QTest::newRow("question open, focus lost") << u"focus lost"_s << true;
    QTest::newRow("question answered") << u"answered"_s << false;
}

void LoginPageStateTest::closingTheWindowCancelsOnlyAnOpenQuestion()
{
    QFETCH(QString, before);
    QFETCH(bool, cancelled);
    auto state = makeState();
    if (before == u"typed") {
        state->setEmployeeIdText(u" 77 "_s);
    } else if (before == u"refused") {
        state->setEmployeeIdText(u"77"_s);
        state->setPasswordText(u"wrong"_s);
        await(state->login());
    } else {
        // The last three rows all sign in successfully and wait for the row id; the final two then
        // lose focus or answer.
        signInAndWaitForLogId(*state);
        if (before == u"focus lost")
            state->handleLifecycleChange(AppLifecycle::Inactive); // the question stays on screen
        if (before == u"answered")
            await(state->processResponse(IdentityAnswer::No));
    }
    // Waits for the setup's background work to finish, so the counts below reflect only what
    // cancelLogin() does.
    QTRY_COMPARE(m_env.test->background.count(), 0);
    const qsizetype requestsBefore = m_env.server.requests().size();

    state->cancelLogin();
    // Nothing goes out on the way and nothing is left to wait for: the window closes at once.
    QCOMPARE(m_env.test->background.count(), 0);
    QCOMPARE(m_env.server.requests().size(), requestsBefore);
    const QStringList queued =
        m_env.test->settings->readStringList(SettingsKeys::offlineLogins).value_or(QStringList());
    // Typing, a refusal or an answered question leave nothing queued.
    if (!cancelled) {
        QVERIFY(queued.isEmpty());
        return;
    }
    // For the employee the question was for, with the address the sign-in's record found.
    QCOMPARE(queued.size(), 1);
    const QJsonObject entry = QJsonDocument::fromJson(queued[0].toUtf8()).object();
    QCOMPARE(entry["employee_id"], SigninFixture::employeeId);
    QCOMPARE(entry["user_name"], SigninFixture::username);
    QCOMPARE(entry["login_status"], "cancelled");
    QCOMPARE(entry["auth_method"], "password");
    QCOMPARE(entry["pc_name"], "TEST-PC");
    QCOMPARE(entry["ip_address"], "127.0.0.1");
}

// A stored employee ID is enough to go straight to the calendar page; the signal arrives before
// checkLoginStatus() returns.
void LoginPageStateTest::storedEmployeeMovesOnAtOnce()
{
    m_env.test->settings->writeString(SettingsKeys::employeeId, u"1234"_s);
    auto state = makeState();
    QSignalSpy calendar(state.get(), &LoginPageState::calendarPageRequested);
    state->checkLoginStatus();
    QCOMPARE(calendar.count(), 1);
}

// An old stored username and plain password fill the form fields.
void LoginPageStateTest::legacyCredentialsFillTheForm()
{
    m_env.test->settings->writeString(SettingsKeys::username, u"jdoe"_s);
    m_env.test->settings->writeString(SettingsKeys::legacyPassword, u"old"_s);
    auto state = makeState();
    state->checkLoginStatus();
    QCOMPARE(state->employeeIdText(), u"jdoe"_s);
    QCOMPARE(state->passwordText(), u"old"_s);
}

void LoginPageStateTest::yesInTimeOpensTheCalendarPage()
{
    auto state = makeState();
    QSignalSpy calendar(state.get(), &LoginPageState::calendarPageRequested);
    signInAndWaitForLogId(*state);
    DiagnosticsCapture printed;
    // Awaiting the answer covers both the update and the status check, so both bodies are present
    // when it returns.
    await(state->processResponse(IdentityAnswer::Yes));

    QCOMPARE(calendar.count(), 1);
    const qint64 id = *state->loginLogId();
    QCOMPARE(m_env.rawBodies(u"/api/update_login_log.php"_s),
             QStringList{u"{\"id\":%1,\"description\":\"yes\"}"_s.arg(id)});
    QCOMPARE(m_env.rawBodies(u"/api/check_login_status.php"_s), QStringList{u"{\"id\":%1}"_s.arg(id)});
    QVERIFY(printed.has(u"Verification result: yes"_s));
    QCOMPARE(rowDescription(id), u"yes"_s);
    // A yes keeps the stored employee ID.
    QCOMPARE(m_env.test->settings->readString(SettingsKeys::employeeId), u"1234"_s);
}

void LoginPageStateTest::noAnswerClearsTheIdentity()
{
    // A short answer window makes the time-out happen within QTRY's wait.
    m_env.test->timings.identityAnswer = std::chrono::milliseconds(150);
    auto state = makeState();
    QSignalSpy close(state.get(), &LoginPageState::identityDialogCloseRequested);
    QSignalSpy calendar(state.get(), &LoginPageState::calendarPageRequested);
    signInAndWaitForLogId(*state);

    QTRY_COMPARE(state->errorMessage(), u"Please re-enter your credentials"_s);
    QCOMPARE(close.count(), 1);
    QCOMPARE(calendar.count(), 0);
    QCOMPARE(state->passwordText(), QString());
    // Every identity key is removed on a time-out, yet the password hash stays stored.
    for (const QString &key : {SettingsKeys::employeeId, SettingsKeys::username, SettingsKeys::email,
                               SettingsKeys::firstName, SettingsKeys::lastName, SettingsKeys::name})
        QVERIFY2(!m_env.test->settings->contains(key), qPrintable(key));
    QVERIFY(m_env.test->settings->contains(SettingsKeys::passwordHash));
    // A time-out writes nothing to the row, so its description stays empty.
    QCOMPARE(m_env.requestCount(u"/api/update_login_log.php"_s), 0);
    QCOMPARE(rowDescription(*state->loginLogId()), QString());
}

void LoginPageStateTest::focusLostWritesNoResponseThenYesOverwrites()
{
    auto state = makeState();
    QSignalSpy calendar(state.get(), &LoginPageState::calendarPageRequested);
    signInAndWaitForLogId(*state);
    const qint64 id = *state->loginLogId();

    // Losing focus hides the dialog and, while the question is still open, writes "no response" to
    // the row.
    state->handleLifecycleChange(AppLifecycle::Inactive);
    QVERIFY(!state->isDialogActive());
    QTRY_COMPARE(rowDescription(id), u"no response"_s);
    state->handleLifecycleChange(AppLifecycle::Paused); // no longer waiting: nothing more is written
    await(state->processResponse(IdentityAnswer::Yes));

    QCOMPARE(calendar.count(), 1);
    QCOMPARE(rowDescription(id), u"yes"_s);
    const auto updates = m_env.bodies(u"/api/update_login_log.php"_s);
    // The same row is updated twice, and the later yes replaces "no response".
    QCOMPARE(updates.size(), 2);
    QCOMPARE(updates[0]["description"], "no response");
    QCOMPARE(updates[1]["description"], "yes");
}

void LoginPageStateTest::answerBeforeTheLogIdIsActedOnLocally()
{
    // The record reply is delayed by 500 ms, so login() returns before the log id is known.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"delay_ms", 500}});
    auto state = makeState();
    QSignalSpy calendar(state.get(), &LoginPageState::calendarPageRequested);
    state->setEmployeeIdText(SigninFixture::employeeId);
    state->setPasswordText(SigninFixture::password);
    await(state->login());
    QVERIFY(!state->loginLogId());
    DiagnosticsCapture printed;
    // A yes before the id exists is still acted on locally: the update attempt fails and is tried
    // once more, and the calendar opens anyway.
    await(state->processResponse(IdentityAnswer::Yes));

    QVERIFY(printed.has(u"Response update failed, trying once more..."_s));
    QCOMPARE(calendar.count(), 1);
    // A second answer to the same question is ignored as a duplicate.
    await(state->processResponse(IdentityAnswer::No));
    QVERIFY(printed.has(u"Ignoring duplicate response: no"_s));
    QTRY_VERIFY(state->loginLogId().has_value());
    // Once the id arrives, the early answer is not written to the row.
    QCOMPARE(m_env.requestCount(u"/api/update_login_log.php"_s), 0);
}

void LoginPageStateTest::secondSignInAnswersOnItsOwnRow()
{
    auto state = makeState();
    QSignalSpy calendar(state.get(), &LoginPageState::calendarPageRequested);
    signInAndWaitForLogId(*state);
    const qint64 firstRow = *state->loginLogId();
    await(state->processResponse(IdentityAnswer::No));
    QCOMPARE(rowDescription(firstRow), u"no"_s);

    // The second sign-in's record is slow: its answer comes before that row's id is known.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"delay_ms", 500}});
    // Only the password is set again before the second login().
    state->setPasswordText(SigninFixture::password);
    await(state->login());
    DiagnosticsCapture printed;
    await(state->processResponse(IdentityAnswer::Yes));
    QCOMPARE(calendar.count(), 1);
    // The first row keeps its no: the yes was not written to the id the state held from the
    // earlier sign-in.
    QCOMPARE(rowDescription(firstRow), u"no"_s);
    QCOMPARE(m_env.bodies(u"/api/update_login_log.php"_s).size(), 1);
    QVERIFY(printed.has(u"Response update failed, trying once more..."_s));

    QTRY_VERIFY(state->loginLogId().has_value() && *state->loginLogId() != firstRow);
    QCOMPARE(rowDescription(*state->loginLogId()), QString()); // an early answer is not written
    QCOMPARE(rowDescription(firstRow), u"no"_s);
}

void LoginPageStateTest::lateRecordOfAnEarlierSignInIsNotTaken()
{
    auto state = makeState();
    // The first sign-in's record answers late, with a row id of its own.
    m_env.server.setFault(u"/api/record_login.php"_s,
                          {{"delay_ms", 1500}, {"body", R"({"status":"success","insert_id":999})"}});
    state->setEmployeeIdText(SigninFixture::employeeId);
    state->setPasswordText(SigninFixture::password);
    await(state->login());
    await(state->processResponse(IdentityAnswer::No));

    DiagnosticsCapture printed;
    state->setPasswordText(SigninFixture::password);
    await(state->login());
    QTRY_VERIFY(state->loginLogId().has_value()); // the second sign-in's own row
    // Waits until both records, including the late one, have printed their ids, before checking
    // that the state kept the second sign-in's id.
    QTRY_COMPARE(printed.lines().filter(u"Login log created with ID: "_s).size(), 2);
    QVERIFY(*state->loginLogId() != 999);
    await(state->processResponse(IdentityAnswer::Yes));

    // The yes reaches only the current row, under the id the state kept.
    QCOMPARE(m_env.bodies(u"/api/update_login_log.php"_s).size(), 1);
    QCOMPARE(m_env.bodies(u"/api/update_login_log.php"_s)[0]["id"].toInteger(), *state->loginLogId());
    QCOMPARE(rowDescription(*state->loginLogId()), u"yes"_s);
}

// Without Remember Me, a no answer removes the legacy plain password and leaves neither a hash nor
// an employee ID behind.
void LoginPageStateTest::deniedIdentityWithoutRememberMeDropsLegacyPassword()
{
    m_env.test->settings->writeString(SettingsKeys::legacyPassword, u"old"_s);
    auto state = makeState();
    state->setRememberMe(false);
    signInAndWaitForLogId(*state);
    await(state->processResponse(IdentityAnswer::No));

    QVERIFY(!m_env.test->settings->contains(SettingsKeys::legacyPassword));
    QVERIFY(!m_env.test->settings->contains(SettingsKeys::passwordHash));
    QVERIFY(!m_env.test->settings->contains(SettingsKeys::employeeId));
    QCOMPARE(rowDescription(*state->loginLogId()), u"no"_s);
}

void LoginPageStateTest::greetingFollowsTheHour_data()
{
    // Hours at the edges of the greeting bands; 22 and 5 both fall in the late-night band.
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("badge");
    QTest::newRow("06") << 6 << u"Good morning, Ann!"_s << u"Working time! ☕ Let's be productive!"_s
                        << u"☕"_s;
    QTest::newRow("13") << 13 << u"Hi Ann!"_s << u"Working time! 💪 Let's be productive!"_s << u"💼"_s;
    QTest::newRow("14") << 14 << u"Hey Ann!"_s << u"Coffee break time! ☕ Take a breather!"_s << u"☕"_s;
    QTest::newRow("17") << 17 << u"Hello Ann!"_s << u"Working time! 🚀 Almost there!"_s << u"📊"_s;
    QTest::newRow("21") << 21 << u"Evening Ann!"_s << u"How was your day? 😊 Time to relax!"_s << u"🌅"_s;
    QTest::newRow("22") << 22 << u"Hi Ann!"_s << u"Working late? 🦉 Take care of yourself!"_s << u"🌙"_s;
    QTest::newRow("05") << 5 << u"Hi Ann!"_s << u"Working late? 🦉 Take care of yourself!"_s << u"🌙"_s;
}

void LoginPageStateTest::greetingFollowsTheHour()
{
    QFETCH(int, hour);
    QFETCH(QString, greeting);
    QFETCH(QString, message);
    QFETCH(QString, badge);
    // timeBasedMessage is called statically with the hour, so no clock or state object is needed.
    const auto text = CuteAvatarDialogState::timeBasedMessage(hour, u"Ann"_s);
    QCOMPARE(text.greeting, greeting);
    QCOMPARE(text.message, message);
    QCOMPARE(text.badgeEmoji, badge);
}

QTEST_GUILESS_MAIN(LoginPageStateTest)
#include "tst_loginpagestate.moc"
