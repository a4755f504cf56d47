/*
 * Drives LockScreenState through unlock attempts against the fixture's test server and settings
 * store, and checks which source decides each attempt. Offline, a stored password hash or legacy
 * plain password decides. Online, or when nothing is stored, the server's login endpoint decides.
 * When the server fails, the state falls back to offline checking. Each case seeds settings and
 * connectivity, builds a fresh state with makeState(), sets the password text and awaits unlock()
 * or calls start(). It then inspects the signals caught by QSignalSpy, the state's flags and
 * messages, the keys written back to settings and the requests the server recorded. ManualClock
 * pins the current time wherever stored timestamps are compared as text.
 */
#include "attendance/networkawareattendancemanager.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "signin/identityanswer.h"
#include "signin/lockscreenstate.h"
#include "signin/passwordhash.h"
#include "signin/signinkeys.h"
#include "signintesting.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Each private slot is one QtTest case. A slot ending in _data supplies rows for the case of the
// same name, which reads them by column name through QFETCH; init() runs again before every row.
class LockScreenStateTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases. A server that fails to start fails the whole run, with the
    // server's own output as the message.
    void initTestCase() { QVERIFY2(m_env.start(), qPrintable(m_env.server.output())); }
    // Brings the server, settings, connection and timings back to a known starting point before
    // each case and each data row.
    void init();

    // Rows are stored forms of the correct password; the case expects each to unlock offline and
    // checks whether the form is replaced afterwards.
    void storedHashUnlocks_data();
    void storedHashUnlocks();
    void legacyPlainPasswordIsConverted();
    void verificationRunsOffTheUiThread();
    void wrongPasswordOfflineIsRefusedLocally_data();
    void wrongPasswordOfflineIsRefusedLocally();
    void wrongPasswordOnlineIsRefusedByTheServer();
    void serverVerifiesWhenNoHashIsStored();
    void noHashAndNoNetworkMakesNoRequest();
    void unreachableServerFallsBackToOfflineOnce_data();
    void unreachableServerFallsBackToOfflineOnce();
    void fieldEmptiedDuringTheServerCheckEndsLoading_data();
    void fieldEmptiedDuringTheServerCheckEndsLoading();
    void validSessionIsKept();
    void sessionCheckNeedsAMinuteLeft_data();
    void sessionCheckNeedsAMinuteLeft();
    void answerIsLoggedAsRenewed_data();
    void answerIsLoggedAsRenewed();
    void failedUnlockRecordIsQueued();
    void offlineModeEndsWhenTheServerComesBack();
    void differentAccountClearsTheStore();

private:
    // Builds a new state from the fixture's app services, so cases never share a state object.
    // Only settings carry over between cases, and init() clears those.
    std::unique_ptr<LockScreenState> makeState();
    // Seeds the token, expiry text and active flag of an existing session, so a case can check
    // whether unlock keeps or replaces it.
    void storeSession(const QDateTime &expiry);
    // The stored hash is Argon2id and verifies the fixture's password.
    void verifyStoredArgon2id();

    // Started once in initTestCase; holds the server plus the test services (settings,
    // connectivity, timings, attendance) that every case reads and changes.
    SigninFixture m_env;
};

// Every case starts online over Ethernet, with a known employee ID and username and no password
// material, session or queued records.
void LockScreenStateTest::init()
{
    // Clears any faults and recorded requests left by the previous case, so request counts start
    // from zero.
    m_env.server.reset();
    m_env.test->settings->clear();
    m_env.test->connectivity.setKind(ConnectionKind::Ethernet);
    m_env.test->timings.requestTimeLimitCap = std::chrono::milliseconds(2000);
    // Replaces the whole timings set; a case that needs a different limit sets it after init() has
    // run.
    m_env.test->timings = TestServices::shortTimings();
    // The username stored here is what the online unlock sends as the login name.
    m_env.test->settings->writeString(SettingsKeys::employeeId, SigninFixture::employeeId);
    m_env.test->settings->writeString(SettingsKeys::username, SigninFixture::username);
}

std::unique_ptr<LockScreenState> LockScreenStateTest::makeState()
{
    return std::make_unique<LockScreenState>(m_env.test->app());
}

void LockScreenStateTest::storeSession(const QDateTime &expiry)
{
    m_env.test->settings->writeString(SettingsKeys::sessionToken, u"kept-token"_s);
    // The expiry is written as timestamp text in the same format that later assertions compare
    // against.
    m_env.test->settings->writeString(SettingsKeys::sessionExpiry, DateTimeFormat::toTimestampText(expiry));
    m_env.test->settings->writeBool(SettingsKeys::sessionActive, true);
}

void LockScreenStateTest::verifyStoredArgon2id()
{
    // A missing hash reads as an empty string, which fails the prefix check instead of
    // dereferencing an empty optional.
    const QString stored = m_env.test->settings->readString(SettingsKeys::passwordHash).value_or(QString());
    QVERIFY2(stored.startsWith(u"$argon2id$"_s), qPrintable(stored));
    // The prefix alone does not prove the hash matches, so the fixture's password is also verified
    // against it.
    QVERIFY(PasswordHash::verifyPassword(SigninFixture::password, stored));
}

void LockScreenStateTest::storedHashUnlocks_data()
{
    // The first row's Argon2id hash must be left as is; the salted and digest rows are older forms
    // that a successful unlock should replace.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("Argon2id") << PasswordHash::hashPassword(SigninFixture::password).value_or(QString())
                              << false;
    QTest::newRow("login screen's older hash")
        << PasswordHash::hashWithSalt(SigninFixture::password, u"1234"_s) << true;
    QTest::newRow("legacy digest") << PasswordHash::digestHex(SigninFixture::password) << true;
}

void LockScreenStateTest::storedHashUnlocks()
{
    QFETCH(QString, stored);
    QFETCH(bool, rewritten);
    // Pins the time so the new session's expiry text is exact: the session written below ends 24
    // hours after this moment.
    const ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    m_env.test->settings->writeString(SettingsKeys::passwordHash, stored);
    // With no connection the stored hash alone must decide; the zero request count at the end
    // confirms that no server call was made.
    m_env.test->connectivity.setKind(ConnectionKind::None);
    auto state = makeState();
    QSignalSpy question(state.get(), &LockScreenState::questionRequested);
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());

    // A successful unlock asks the identity question exactly once.
    QCOMPARE(question.count(), 1);
    QCOMPARE(state->errorMessage(), QString());
    QVERIFY(!state->isLoading());
    SettingsStore &settings = *m_env.test->settings;
    // No session was seeded, so unlock must create a new one, with a token 64 characters long.
    QCOMPARE(settings.readString(SettingsKeys::sessionToken)->size(), 64);
    QCOMPARE(settings.readString(SettingsKeys::sessionExpiry), u"2026-03-03T08:00:00.000"_s);
    QCOMPARE(settings.readBool(SettingsKeys::sessionActive), true);
    // An older form gives way to Argon2id once it has verified.
    if (rewritten)
        verifyStoredArgon2id();
    else
        QCOMPARE(settings.readString(SettingsKeys::passwordHash), stored);
    QCOMPARE(m_env.server.requests().size(), 0);
}

void LockScreenStateTest::legacyPlainPasswordIsConverted()
{
    const ManualClock clock(QDateTime::fromMSecsSinceEpoch(1767225600123));
    // Only the plain legacy password is stored. A correct unlock must remove that key and leave an
    // Argon2id hash in its place.
    m_env.test->settings->writeString(SettingsKeys::legacyPassword, SigninFixture::password);
    m_env.test->connectivity.setKind(ConnectionKind::None);
    auto state = makeState();
    QSignalSpy question(state.get(), &LockScreenState::questionRequested);
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());

    QCOMPARE(question.count(), 1);
    QVERIFY(!m_env.test->settings->contains(SettingsKeys::legacyPassword));
    verifyStoredArgon2id();
}

void LockScreenStateTest::verificationRunsOffTheUiThread()
{
    m_env.test->settings->writeString(
        SettingsKeys::passwordHash, PasswordHash::hashPassword(SigninFixture::password).value_or(QString()));
    m_env.test->connectivity.setKind(ConnectionKind::None);
    auto state = makeState();
    QSignalSpy question(state.get(), &LockScreenState::questionRequested);
    state->setPasswordText(SigninFixture::password);
    // The returned task is kept unawaited so the state can be inspected while the hash check is
    // still in progress.
    auto unlock = state->unlock();
    // Back from unlock() while the hash is still being checked: the spinner turns meanwhile.
    QVERIFY(state->isLoading());
    QVERIFY(state->isUnlocking());
    QCOMPARE(question.count(), 0);
    state->submit(); // a second press meanwhile is ignored
    await(std::move(unlock));
    // Still one question after the extra submit(): the second press started no second unlock.
    QCOMPARE(question.count(), 1);
    QVERIFY(!state->isLoading());
}

void LockScreenStateTest::wrongPasswordOfflineIsRefusedLocally_data()
{
    // Every stored form, including the plain legacy password under its own key, must reject a
    // wrong password without going online.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    const QString &password = SigninFixture::password;
    QTest::newRow("Argon2id") << SettingsKeys::passwordHash
                              << PasswordHash::hashPassword(password).value_or(QString());
    QTest::newRow("older salted hash")
        << SettingsKeys::passwordHash << PasswordHash::hashWithSalt(password, u"1234"_s);
    QTest::newRow("legacy digest") << SettingsKeys::passwordHash << PasswordHash::digestHex(password);
    QTest::newRow("legacy plain password") << SettingsKeys::legacyPassword << password;
}

void LockScreenStateTest::wrongPasswordOfflineIsRefusedLocally()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    storeSession(Clock::currentDateTime().addSecs(3600)); // still valid, as after a logout
    m_env.test->settings->writeString(key, stored);
    m_env.test->connectivity.setKind(ConnectionKind::None);
    auto state = makeState();
    QSignalSpy question(state.get(), &LockScreenState::questionRequested);
    state->setPasswordText(u"wrong"_s);
    await(state->unlock());

    // The error is the same text whichever stored form refused the password.
    QCOMPARE(state->errorMessage(), u"Invalid password"_s);
    QCOMPARE(question.count(), 0);
    QVERIFY(!state->isLoading());
    QVERIFY(!state->isUnlocking());
    QCOMPARE(m_env.server.requests().size(), 0);
    // A wrong password rewrites nothing.
    QCOMPARE(m_env.test->settings->readString(key), stored);
    // The passwordHash key exists only when it was the key seeded, so refusing a legacy plain
    // password creates no hash.
    QCOMPARE(m_env.test->settings->keys().contains(SettingsKeys::passwordHash),
             key == SettingsKeys::passwordHash);
}

// A stored digest does not stop an online check: the server is asked, the recorded login body
// carries the typed wrong password, and the seeded session token survives the refusal.
void LockScreenStateTest::wrongPasswordOnlineIsRefusedByTheServer()
{
    storeSession(Clock::currentDateTime().addSecs(3600));
    m_env.test->settings->writeString(SettingsKeys::passwordHash,
                                      PasswordHash::digestHex(SigninFixture::password));
    auto state = makeState();
    QSignalSpy question(state.get(), &LockScreenState::questionRequested);
    state->setPasswordText(u"wrong"_s);
    await(state->unlock());

    QCOMPARE(state->errorMessage(), u"Invalid password"_s);
    QCOMPARE(question.count(), 0);
    // Raw body text is compared, so the key order and the escaping of the JSON must match exactly.
    QCOMPARE(m_env.rawBodies(u"/api/login.php"_s), QStringList{uR"({"login":"jdoe","password":"wrong"})"_s});
    QCOMPARE(m_env.test->settings->readString(SettingsKeys::sessionToken), u"kept-token"_s);
}

// Nothing is stored and init() left the connection online, so the server checks the password.
// Success stores an Argon2id hash that later offline unlocks can use.
void LockScreenStateTest::serverVerifiesWhenNoHashIsStored()
{
    const ManualClock clock(QDateTime::fromMSecsSinceEpoch(1767225600123));
    auto state = makeState();
    QSignalSpy question(state.get(), &LockScreenState::questionRequested);
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());

    QCOMPARE(question.count(), 1);
    verifyStoredArgon2id();
    QCOMPARE(m_env.test->settings->readBool(SettingsKeys::sessionActive), true);
}

// Offline with nothing to check against: unlock is refused locally, the state reports offline
// mode, and no request is sent.
void LockScreenStateTest::noHashAndNoNetworkMakesNoRequest()
{
    m_env.test->connectivity.setKind(ConnectionKind::None);
    auto state = makeState();
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());
    QCOMPARE(state->errorMessage(), u"Invalid password"_s);
    QVERIFY(state->isOfflineMode());
    QCOMPARE(m_env.server.requests().size(), 0);
}

void LockScreenStateTest::unreachableServerFallsBackToOfflineOnce_data()
{
    // Two ways the server can fail, each with the interim message the state should show before it
    // falls back to checking offline.
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("passingMessage");
    QTest::newRow("no answer") << QJsonObject{{"hang", true}}
                               << u"Network error. Operating in offline mode."_s;
    QTest::newRow("status 503") << QJsonObject{{"status", 503}, {"body", "{}"}}
                                << u"Server error. Trying offline login..."_s;
}

void LockScreenStateTest::unreachableServerFallsBackToOfflineOnce()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, passingMessage);
    // A short request limit makes the hanging row time out quickly.
    m_env.test->timings.requestTimeLimitCap = std::chrono::milliseconds(200);
    m_env.server.setFault(u"/api/login.php"_s, fault);
    auto state = makeState();
    QStringList messages;
    // Records each distinct error message in order as the state changes. The interim message is
    // replaced by the final one before unlock() completes, so only this record shows it.
    connect(state.get(), &LockScreenState::changed, this, [&] {
        if (messages.isEmpty() || messages.last() != state->errorMessage())
            messages.append(state->errorMessage());
    });
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());

    // No hash is stored, so the offline fallback ends in the local refusal.
    QCOMPARE(state->errorMessage(), u"Invalid password"_s);
    QVERIFY(messages.contains(passingMessage));
    QVERIFY(state->isOfflineMode());
    QVERIFY(!state->isUnlocking());
    // A single login request: the failure switches to offline checking instead of sending the
    // request again.
    QCOMPARE(m_env.requestCount(u"/api/login.php"_s), 1);
}

void LockScreenStateTest::fieldEmptiedDuringTheServerCheckEndsLoading_data()
{
    // Reuses the same two fault rows.
    unreachableServerFallsBackToOfflineOnce_data();
}

void LockScreenStateTest::fieldEmptiedDuringTheServerCheckEndsLoading()
{
    QFETCH(QJsonObject, fault);
    // An 800 ms delay within a 1500 ms limit leaves time to empty the field while the request is
    // still in flight.
    m_env.test->timings.requestTimeLimitCap = std::chrono::milliseconds(1500);
    fault.insert("delay_ms", 800);
    m_env.server.setFault(u"/api/login.php"_s, fault);
    auto state = makeState();
    state->setPasswordText(SigninFixture::password);
    auto unlock = state->unlock();
    // Waits until the request has reached the server, so the field is cleared mid-check and not
    // before it.
    QTRY_COMPARE(m_env.requestCount(u"/api/login.php"_s), 1);
    QVERIFY(state->isLoading());
    state->setPasswordText(QString()); // the field emptied while the server is asked
    await(std::move(unlock));

    // The emptied field decides the outcome over the server's failure: the message asks for a
    // password, and loading and unlocking both end.
    QCOMPARE(state->errorMessage(), u"Please enter your password"_s);
    QVERIFY(!state->isLoading());
    QVERIFY(!state->isUnlocking());
}

void LockScreenStateTest::validSessionIsKept()
{
    // Ten minutes left on the session: a correct unlock keeps the existing token and expiry text
    // unchanged.
    const QDateTime expiry = Clock::currentDateTime().addSecs(600);
    storeSession(expiry);
    m_env.test->settings->writeString(SettingsKeys::passwordHash,
                                      PasswordHash::digestHex(SigninFixture::password));
    auto state = makeState();
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());
    QCOMPARE(m_env.test->settings->readString(SettingsKeys::sessionToken), u"kept-token"_s);
    QCOMPARE(m_env.test->settings->readString(SettingsKeys::sessionExpiry),
             DateTimeFormat::toTimestampText(expiry));
}

void LockScreenStateTest::sessionCheckNeedsAMinuteLeft_data()
{
    // Boundary rows: 30 s and exactly 60 s left are not enough to resume, while 120 s is. More
    // than one minute must remain.
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<bool>("opensCalendar");
    QTest::newRow("30 s left") << 30 << false;
    QTest::newRow("60 s left") << 60 << false;
    QTest::newRow("2 min left") << 120 << true;
}

void LockScreenStateTest::sessionCheckNeedsAMinuteLeft()
{
    QFETCH(int, secondsLeft);
    QFETCH(bool, opensCalendar);
    // The fixed time makes the seeded expiry an exact number of seconds ahead.
    const ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    storeSession(clock.now().addSecs(secondsLeft));
    // Marked as logged out. Resuming the session clears the flag; declining to resume leaves it
    // set.
    m_env.test->settings->writeBool(SettingsKeys::isLoggedOut, true);
    m_env.test->connectivity.setKind(ConnectionKind::None);
    auto state = makeState();
    QSignalSpy calendar(state.get(), &LockScreenState::calendarPageRequested);
    // start() checks the stored session without any password being typed.
    state->start();
    QCOMPARE(calendar.count(), opensCalendar ? 1 : 0);
    QCOMPARE(m_env.test->settings->readBool(SettingsKeys::isLoggedOut), !opensCalendar);
}

void LockScreenStateTest::answerIsLoggedAsRenewed_data()
{
    // Only a yes answer opens the calendar page, but all three answers are recorded.
    QTest::addColumn<IdentityAnswer>("answer");
    QTest::addColumn<bool>("opensCalendar");
    QTest::newRow("yes") << IdentityAnswer::Yes << true;
    QTest::newRow("no") << IdentityAnswer::No << false;
    QTest::newRow("no response") << IdentityAnswer::NoResponse << false;
}

void LockScreenStateTest::answerIsLoggedAsRenewed()
{
    QFETCH(IdentityAnswer, answer);
    QFETCH(bool, opensCalendar);
    m_env.test->settings->writeString(SettingsKeys::passwordHash,
                                      PasswordHash::digestHex(SigninFixture::password));
    m_env.test->settings->writeBool(SettingsKeys::isLoggedOut, true);
    auto state = makeState();
    QSignalSpy calendar(state.get(), &LockScreenState::calendarPageRequested);
    // Answers the question as soon as it is asked, with this row's answer.
    connect(state.get(), &LockScreenState::questionRequested, this,
            [&](const QString &) { state->answerQuestion(answer); });
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());

    // QTRY is used because the record is sent after unlock() has returned.
    QTRY_COMPARE(m_env.bodies(u"/api/record_login.php"_s).size(), 1);
    // A yes waits for the calendar signal; the other answers wait for processing to finish.
    QTRY_VERIFY(opensCalendar ? calendar.count() == 1 : !state->isProcessing());
    // The record's status is renewed, and its description is the text identityAnswerText gives for
    // the answer.
    QCOMPARE(m_env.rawBodies(u"/api/record_login.php"_s).first(),
             uR"({"employee_id":"1234","user_name":"jdoe","login_status":"renewed","auth_method":"password",)"
             uR"("description":")"_s +
                 identityAnswerText(answer) + uR"(","pc_name":"TEST-PC","ip_address":"127.0.0.1"})"_s);
    // Whatever the answer, the logged-out flag is cleared and the session is active.
    QCOMPARE(m_env.test->settings->readBool(SettingsKeys::isLoggedOut), false);
    QCOMPARE(m_env.test->settings->readBool(SettingsKeys::sessionActive), true);
    // Only a no answer clears the password field.
    QCOMPARE(state->passwordText().isEmpty(), answer == IdentityAnswer::No);
}

void LockScreenStateTest::failedUnlockRecordIsQueued()
{
    const ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    m_env.test->settings->writeString(SettingsKeys::passwordHash,
                                      PasswordHash::digestHex(SigninFixture::password));
    m_env.test->timings.requestTimeLimitCap = std::chrono::milliseconds(200);
    // The record request hangs and gives up after 200 ms, so the record is queued under
    // offlineLogins instead of being sent.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"hang", true}});
    auto state = makeState();
    connect(state.get(), &LockScreenState::questionRequested, this,
            [&](const QString &) { state->answerQuestion(IdentityAnswer::No); });
    state->setPasswordText(SigninFixture::password);
    await(state->unlock());
    QTRY_VERIFY(!state->isProcessing());

    // Dereferenced without a check: the list must exist once the record has been queued.
    const QStringList queued = *m_env.test->settings->readStringList(SettingsKeys::offlineLogins);
    QCOMPARE(queued.size(), 1);
    // The fixed clock makes the queued timestamp exact. The expiry text depends on local time-zone
    // rules, so only its prefix is compared here and its distance is checked below.
    const QString expected = uR"({"employee_id":"1234","user_name":"jdoe","login_status":"renewed",)"
                             uR"("auth_method":"password","description":"no","pc_name":"TEST-PC",)"
                             uR"("ip_address":"127.0.0.1","timestamp":"2026-03-02T08:00:00.000",)"
                             uR"("expires_at":")"_s;
    QVERIFY2(queued[0].startsWith(expected), qPrintable(queued[0]));
    // 604,800 seconds later: where the clocks go forward on 8 March that reads 09:00 local time.
    const QJsonObject entry = QJsonDocument::fromJson(queued[0].toUtf8()).object();
    const auto queuedAt = DateTimeFormat::parseTimestamp(entry["timestamp"].toString());
    const auto expiresAt = DateTimeFormat::parseTimestamp(entry["expires_at"].toString());
    QVERIFY(queuedAt && expiresAt);
    QCOMPARE(queuedAt->secsTo(*expiresAt), 604800);
}

void LockScreenStateTest::offlineModeEndsWhenTheServerComesBack()
{
    // Short recheck delays, so pinging again happens within QTRY's default wait.
    m_env.test->timings.offlineRecheckFirst = std::chrono::milliseconds(20);
    m_env.test->timings.offlineRecheckCap = std::chrono::milliseconds(100);
    // Every ping gets a 503 until the server is reset below, which puts the state into offline
    // mode after start().
    m_env.server.setFault(u"/api/ping.php"_s, {{"status", 503}, {"body", "{}"}, {"count", -1}});
    auto state = makeState();
    state->start();
    QTRY_VERIFY(state->isOfflineMode());
    QVERIFY(!m_env.test->attendance.isOnline());
    // The connection never changed: only pinging again notices the server.
    m_env.server.reset();
    QTRY_VERIFY(!state->isOfflineMode());
    QVERIFY(m_env.test->attendance.isOnline());
}

// Queues one offline record first, to show that switching accounts drops it along with every other
// key.
void LockScreenStateTest::differentAccountClearsTheStore()
{
    m_env.test->settings->writeStringList(SettingsKeys::offlineLogins, {u"{}"_s});
    auto state = makeState();
    QSignalSpy login(state.get(), &LockScreenState::loginPageRequested);
    state->signInWithDifferentAccount();
    // Switching accounts asks for the login page once and leaves the settings store with no keys
    // at all.
    QCOMPARE(login.count(), 1);
    QVERIFY(m_env.test->settings->keys().isEmpty());
}

QTEST_GUILESS_MAIN(LockScreenStateTest)
#include "tst_lockscreenstate.moc"
