/*
 * Tests the queue of login records saved while offline: how entries are pruned by expiry, how a
 * sync sends them and keeps only refused ones, how retry delays grow, and how saves and syncs
 * interleave within one process and across processes sharing one settings file. Every test runs
 * against the SigninFixture's local server, which init resets along with the settings,
 * connectivity and timings, so one test's faults and requests do not leak into the next. The
 * cross-process tests build a settings file in a temporary folder and start the sync helper on it.
 * They then judge the outcome from the server's request log and from a fresh read of that file.
 */
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/orderedjsonobject.h"
#include "signin/lockscreenstate.h"
#include "signin/loginrecord.h"
#include "signin/offlineloginqueue.h"
#include "signin/signinkeys.h"
#include "signintesting.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class OfflineLoginQueueTest : public QObject
{
    Q_OBJECT

private slots:
    // The fixture's server starts once for the whole run; if it fails to start, its output becomes
    // the failure message.
    void initTestCase() { QVERIFY2(m_env.start(), qPrintable(m_env.server.output())); }
    void init();

    void removeExpiredEntries_data();
    void removeExpiredEntries();
    void refusedEntryStaysAndArmsARetry();
    void expiredEntryIsDroppedUnsent();
    void retryDelayDoublesUpToAnHour();
    void savedEntryKeepsItsMemberOrder();
    void saveDuringASyncSurvives();
    void concurrentSyncsSendEachEntryOnce();
    void syncAskedForDuringAnotherRunsAfterIt();
    void deliveredEntryLeavesTheDiskAtOnce();
    void twoProcessesOnOneSettingsStoreSendEachEntryOnce();
    void saveInOneProcessKeepsWhatAnotherSent();
    void queuedLogoutCarriesItsOriginalTimestamp();
    void connectionBackWithoutServerStaysOffline();
    void connectionBackSendsTheQueue();

private:
    // Every record built here is the same renewed offline_session login, and only the description
    // varies, so tests tell queued entries apart by description alone.
    static OrderedJsonObject renewed(const QString &answer);
    // A settings file in the folder whose queue holds one renewed record per answer.
    static QString settingsFileQueuing(const QTemporaryDir &dir, const QStringList &answers)
    {
        // The store and queue are local and go out of scope on return, so callers and helper
        // processes open the file afresh rather than sharing these objects.
        const QString file = dir.filePath(u"settings.ini"_s);
        SettingsStore settings(file);
        OfflineLoginQueue queue(settings);
        for (const QString &answer : answers)
            queue.save(renewed(answer), OfflineLoginQueue::Pruning::DropExpired);
        return file;
    }
    // The helper process that sends the queue of a settings file, then waits to be killed.
    void startSyncHelper(QProcess &helper, const QString &settingsFile)
    {
        // The helper gets the settings file path and the server's base URL as its two arguments;
        // waitForStarted only confirms the launch, so callers then wait on request counts or
        // output.
        helper.start(QStringLiteral(OFFLINE_LOGIN_SYNC_HELPER_PATH), {settingsFile, m_env.server.baseUrl()});
        QVERIFY(helper.waitForStarted());
    }
    QStringList queued()
    {
        // The queue is read as raw JSON strings; a missing key gives an empty list, which is how
        // tests see that everything was delivered.
        return m_env.test->settings->readStringList(SettingsKeys::offlineLogins).value_or(QStringList());
    }

    SigninFixture m_env;
};

void OfflineLoginQueueTest::init()
{
    m_env.server.reset();
    m_env.test->settings->clear();
    m_env.test->connectivity.setKind(ConnectionKind::Ethernet);
    m_env.test->timings = TestServices::shortTimings();
    // Retries stay out of the way unless a test looks at them.
    m_env.test->timings.offlineRetryUnit = std::chrono::milliseconds(60000);
    // One hour, the same cap that retryDelayDoublesUpToAnHour expects from the real timings.
    m_env.test->timings.offlineRetryCap = std::chrono::milliseconds(3600000);
}

OrderedJsonObject OfflineLoginQueueTest::renewed(const QString &answer)
{
    return LoginRecord::record({.employeeId = u"1234"_s,
                                .userName = u"jdoe"_s,
                                .pcName = u"TEST-PC"_s,
                                .ipAddress = u"Offline_Device"_s,
                                .loginStatus = u"renewed"_s,
                                .authMethod = u"offline_session"_s,
                                .description = answer});
}

void OfflineLoginQueueTest::removeExpiredEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("kept");
    // An entry survives only if expires_at is missing or null, or parses to a moment after the
    // clock's 08:00; text that is not a JSON object, or has an unreadable date, is dropped.
    QTest::newRow("no expires_at") << uR"({"description":"yes"})"_s << true;
    QTest::newRow("null expires_at") << uR"({"expires_at":null})"_s << true;
    QTest::newRow("expires later") << uR"({"expires_at":"2026-03-02T08:00:00.001"})"_s << true;
    // One millisecond later is kept and exactly now is dropped, so an entry must expire strictly
    // after now to stay.
    QTest::newRow("expires now") << uR"({"expires_at":"2026-03-02T08:00:00.000"})"_s << false;
    QTest::newRow("expired") << uR"({"expires_at":"2026-03-01T08:00:00.000"})"_s << false;
    QTest::newRow("unparsable date") << uR"({"expires_at":"tomorrow"})"_s << false;
    QTest::newRow("not JSON") << u"{broken"_s << false;
    QTest::newRow("JSON list") << u"[1]"_s << false;
}

void OfflineLoginQueueTest::removeExpiredEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, kept);
    // No clock is passed to removeExpiredEntries, so this ManualClock in scope is what fixes now
    // at 2026-03-02 08:00 for the comparison.
    const ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    // The entry under test sits between two entries that are always kept, so the result also
    // proves that order is preserved and that neighbours are untouched.
    const QStringList list = {u"{}"_s, entry, uR"({"a":1})"_s};
    const QStringList expected = kept ? list : QStringList{u"{}"_s, uR"({"a":1})"_s};
    QCOMPARE(OfflineLoginQueue::removeExpiredEntries(list), expected);
}

void OfflineLoginQueueTest::refusedEntryStaysAndArmsARetry()
{
    // A one-second unit keeps the asserted delay small: one failure gives 2 units, 2000 ms.
    m_env.test->timings.offlineRetryUnit = std::chrono::milliseconds(1000);
    LockScreenState state(m_env.test->app());
    for (const QString &answer : {u"yes"_s, u"no"_s, u"no response"_s})
        state.saveOfflineLogin(renewed(answer));
    // As the assertions show, the first request passes, only the second gets the 500, and the
    // third is delivered. A refusal therefore does not stop the sync; only "no" stays queued and
    // one retry is armed.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"status", 500}, {"body", "{}"}, {"skip", 1}});
    await(state.syncOfflineLogins());

    QCOMPARE(m_env.bodies(u"/api/record_login.php"_s).size(), 3);
    QCOMPARE(queued().size(), 1);
    QCOMPARE(QJsonDocument::fromJson(queued()[0].toUtf8())["description"], "no");
    QCOMPARE(state.retryCount(), 1);
    QCOMPARE(state.pendingRetryDelay(), std::chrono::milliseconds(2000));
}

void OfflineLoginQueueTest::expiredEntryIsDroppedUnsent()
{
    ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    LockScreenState state(m_env.test->app());
    state.saveOfflineLogin(renewed(u"yes"_s));
    // A week and one second after the save, past the expires_at a save writes (a week ahead, see
    // savedEntryKeepsItsMemberOrder), so the sync drops the entry without sending it.
    clock.advanceMs((7 * 24 * 3600 + 1) * 1000LL);
    await(state.syncOfflineLogins());
    QCOMPARE(m_env.requestCount(u"/api/record_login.php"_s), 0);

    // The next save leaves only the new entry on disk, showing that the expired one was removed
    // from storage and not merely skipped.
    state.saveOfflineLogin(renewed(u"no"_s));
    QCOMPARE(queued().size(), 1);
    QCOMPARE(QJsonDocument::fromJson(queued()[0].toUtf8())["description"], "no");
}

void OfflineLoginQueueTest::retryDelayDoublesUpToAnHour()
{
    // A default Timings holds the shipped values. The delay is 2^count seconds: 11 gives 2048 s,
    // and 12 would give 4096 s, so it is clamped to the 3600 s cap.
    const Timings real;
    using std::chrono::seconds;
    QCOMPARE(LockScreenState::retryDelayFor(1, real), seconds(2));
    QCOMPARE(LockScreenState::retryDelayFor(2, real), seconds(4));
    QCOMPARE(LockScreenState::retryDelayFor(11, real), seconds(2048));
    QCOMPARE(LockScreenState::retryDelayFor(12, real), seconds(3600));
    QCOMPARE(LockScreenState::retryDelayFor(100, real), seconds(3600));
}

void OfflineLoginQueueTest::savedEntryKeepsItsMemberOrder()
{
    // A non-zero millisecond part checks that the stored timestamp keeps milliseconds (.120).
    const QDateTime now(QDate(2026, 3, 2), QTime(8, 0, 5, 120));
    const ManualClock clock(now);
    LockScreenState state(m_env.test->app());
    state.saveOfflineLogin(renewed(u"no response"_s));
    // A week is 604,800 seconds: where the clocks go forward on 8 March it ends at 09:00:05.
    const QString expiresAt = DateTimeFormat::toTimestampText(now.addSecs(604800));
    // The exact text is compared, so member order matters. It is not the order of the initializer:
    // pc_name and ip_address come after description. timestamp and expires_at are appended last.
    QCOMPARE(queued(), QStringList{uR"({"employee_id":"1234","user_name":"jdoe","login_status":"renewed",)"
                                   uR"("auth_method":"offline_session","description":"no response",)"
                                   uR"("pc_name":"TEST-PC","ip_address":"Offline_Device",)"
                                   uR"("timestamp":"2026-03-02T08:00:05.120","expires_at":")"_s +
                                   expiresAt + u"\"}"_s});
}

void OfflineLoginQueueTest::saveDuringASyncSurvives()
{
    LockScreenState state(m_env.test->app());
    state.saveOfflineLogin(renewed(u"yes"_s));
    // A 300 ms delay keeps the first delivery open; QTRY_COMPARE then waits until the server holds
    // it, so the next save lands mid-sync.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"delay_ms", 300}});
    auto sync = state.syncOfflineLogins();
    QTRY_COMPARE(m_env.requestCount(u"/api/record_login.php"_s), 1);
    state.saveOfflineLogin(renewed(u"no"_s));
    await(std::move(sync));

    // "yes" is gone after delivery while "no", saved during the sync, is kept; the sync's removal
    // must not overwrite the newer save.
    QCOMPARE(queued().size(), 1);
    QCOMPARE(QJsonDocument::fromJson(queued()[0].toUtf8())["description"], "no");
}

void OfflineLoginQueueTest::concurrentSyncsSendEachEntryOnce()
{
    LockScreenState first(m_env.test->app());
    LockScreenState second(m_env.test->app());
    first.saveOfflineLogin(renewed(u"yes"_s));
    first.saveOfflineLogin(renewed(u"no"_s));
    // Both deliveries are delayed 100 ms, so all three syncs below start before any finishes;
    // exactly two requests are expected, one per entry.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"delay_ms", 100}, {"count", 2}});
    auto a = first.syncOfflineLogins();
    auto b = second.syncOfflineLogins();
    auto c = first.syncOfflineLogins();
    await(std::move(a));
    await(std::move(b));
    await(std::move(c));

    QCOMPARE(m_env.requestCount(u"/api/record_login.php"_s), 2);
    QVERIFY(queued().isEmpty());
}

void OfflineLoginQueueTest::queuedLogoutCarriesItsOriginalTimestamp()
{
    const ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(17, 30, 5, 120)));
    // Saved straight through the fixture's queue with KeepAll, at a clock of 17:30:05.120 that the
    // sent body must repeat.
    m_env.test->offlineLogins.save(LoginRecord::record({.employeeId = u"1234"_s,
                                                        .userName = u"jdoe"_s,
                                                        .pcName = u"TEST-PC"_s,
                                                        .ipAddress = u"127.0.0.1"_s,
                                                        .loginStatus = u"logout"_s,
                                                        .authMethod = u"password"_s,
                                                        .description = u"terminated"_s}),
                                   OfflineLoginQueue::Pruning::KeepAll);
    LockScreenState state(m_env.test->app());
    await(state.syncOfflineLogins());

    // The members in the queued order, then the moment it was made; its end is not sent.
    QCOMPARE(m_env.rawBodies(u"/api/record_login.php"_s),
             QStringList{uR"({"employee_id":"1234","user_name":"jdoe","login_status":"logout",)"
                         uR"("auth_method":"password","description":"terminated","pc_name":"TEST-PC",)"
                         uR"("ip_address":"127.0.0.1","original_timestamp":"2026-03-02T17:30:05.120"})"_s});
    QVERIFY(queued().isEmpty());
}

void OfflineLoginQueueTest::syncAskedForDuringAnotherRunsAfterIt()
{
    // Held by unique_ptr so this lock screen can be destroyed while its request is still out.
    auto first = std::make_unique<LockScreenState>(m_env.test->app());
    first->saveOfflineLogin(renewed(u"yes"_s));
    m_env.server.setFault(u"/api/record_login.php"_s, {{"delay_ms", 1000}});
    // start sends the queue by itself: the request count reaches 1 with no explicit sync call.
    first->start();
    QTRY_COMPARE(m_env.requestCount(u"/api/record_login.php"_s), 1);
    // Saved while that sync is out, then the screen is replaced by another lock screen.
    first->saveOfflineLogin(renewed(u"no"_s));
    first.reset();
    LockScreenState second(m_env.test->app());
    // The second screen's sync sends only "no", and only after "yes" went out, which the order of
    // the sent bodies confirms.
    second.start();

    QTRY_VERIFY(queued().isEmpty());
    const auto sent = m_env.bodies(u"/api/record_login.php"_s);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0]["description"], "yes");
    QCOMPARE(sent[1]["description"], "no");
}

void OfflineLoginQueueTest::deliveredEntryLeavesTheDiskAtOnce()
{
    QTemporaryDir dir;
    const QString settingsFile = settingsFileQueuing(dir, {u"yes"_s, u"no"_s, u"no response"_s});
    // The first delivery is taken, the second never answered: the process dies waiting for it.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"hang", true}, {"skip", 1}});
    QProcess child;
    startSyncHelper(child, settingsFile);
    // The 20 s timeout leaves room for the helper process to launch and send twice.
    QTRY_COMPARE_WITH_TIMEOUT(m_env.requestCount(u"/api/record_login.php"_s), 2, 20000);
    child.kill(); // SIGKILL: no write-back at the end of the run
    QVERIFY(child.waitForFinished());
    // Clears the hang and the request log, so the bodies read below are only the resend.
    m_env.server.reset();

    // The next start sends only what the server had not taken.
    SettingsStore settings(settingsFile);
    OfflineLoginQueue queue(settings);
    // Two entries are left: "yes" left the disk as soon as it was delivered, before the kill,
    // while the hung "no" was still pending.
    QCOMPARE(queue.pendingEntries().size(), 2);
    const OfflineLoginQueue::SyncOutcome outcome =
        await(queue.sync(SigninApi(m_env.test->http, m_env.server.baseUrl())));
    // kept 0 means no entry was refused, so the queue ends empty.
    QCOMPARE(outcome.kept, 0);
    const auto sent = m_env.bodies(u"/api/record_login.php"_s);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0]["description"], "no");
    QCOMPARE(sent[1]["description"], "no response");
    QVERIFY(queue.pendingEntries().isEmpty());
}

void OfflineLoginQueueTest::twoProcessesOnOneSettingsStoreSendEachEntryOnce()
{
    // Two Vorlanes with data folders of their own share the user's settings store.
    QTemporaryDir dir;
    const QString settingsFile = settingsFileQueuing(dir, {u"yes"_s, u"no"_s});
    // Slow enough that the second starts while the first is still sending.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"delay_ms", 1000}});
    // Both helpers are started back to back on the same file.
    QProcess first;
    QProcess second;
    startSyncHelper(first, settingsFile);
    startSyncHelper(second, settingsFile);
    for (QProcess *helper : {&first, &second}) {
        QString output;
        // Output is accumulated across polls because the line may arrive in pieces; each helper
        // waits to be killed, so it is killed once it reports the finished sync.
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += QString::fromUtf8(helper->readAll())).contains(u"sync finished"_s), 20000);
        helper->kill();
        helper->waitForFinished();
    }

    const auto sent = m_env.bodies(u"/api/record_login.php"_s);
    // Across both processes each entry went out once, in queue order.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0]["description"], "yes");
    QCOMPARE(sent[1]["description"], "no");
    SettingsStore settings(settingsFile);
    // A new store rereads the file, so this sees what the helpers left on disk rather than a
    // cached copy.
    QVERIFY(OfflineLoginQueue(settings).pendingEntries().isEmpty());
}

void OfflineLoginQueueTest::saveInOneProcessKeepsWhatAnotherSent()
{
    QTemporaryDir dir;
    const QString settingsFile = settingsFileQueuing(dir, {u"yes"_s, u"no"_s});
    SettingsStore settings(settingsFile); // reads the queue now, before the other process sends
    OfflineLoginQueue queue(settings);
    // Another process sends the first and is still waiting for the second when this one saves.
    m_env.server.setFault(u"/api/record_login.php"_s, {{"hang", true}, {"skip", 1}});
    QProcess other;
    startSyncHelper(other, settingsFile);
    // Two requests mean "yes" was delivered and "no" is hanging when the save below runs.
    QTRY_COMPARE_WITH_TIMEOUT(m_env.requestCount(u"/api/record_login.php"_s), 2, 20000);
    // This queue's store read the file before "yes" left. The expected list has "no" then "no
    // response", so the save adds to what is on disk without bringing "yes" back.
    queue.save(renewed(u"no response"_s), OfflineLoginQueue::Pruning::DropExpired);
    other.kill();
    QVERIFY(other.waitForFinished());

    SettingsStore reread(settingsFile);
    QStringList descriptions;
    for (const QString &entry : OfflineLoginQueue(reread).pendingEntries())
        descriptions.append(QJsonDocument::fromJson(entry.toUtf8())["description"].toString());
    QCOMPARE(descriptions, (QStringList{u"no"_s, u"no response"_s}));
}

void OfflineLoginQueueTest::connectionBackWithoutServerStaysOffline()
{
    // With no connection at start, the lock screen starts in offline mode.
    m_env.test->connectivity.setKind(ConnectionKind::None);
    LockScreenState state(m_env.test->app());
    state.saveOfflineLogin(renewed(u"yes"_s));
    state.start();
    QVERIFY(state.isOfflineMode());
    // The ping fails, so connectivity returns without a reachable server.
    m_env.server.setFault(u"/api/ping.php"_s, {{"status", 500}, {"body", "{}"}});
    m_env.test->connectivity.setKind(ConnectionKind::Wifi);
    // The connection change leaves offline mode at once, before the ping answers.
    QVERIFY(!state.isOfflineMode());
    // The sync would start in the same step that turns offline mode back on.
    QTRY_VERIFY(state.isOfflineMode());
    // No record request and the entry still queued: the failed ping stopped the sync.
    QCOMPARE(m_env.requestCount(u"/api/record_login.php"_s), 0);
    QCOMPARE(queued().size(), 1);
}

void OfflineLoginQueueTest::connectionBackSendsTheQueue()
{
    m_env.test->connectivity.setKind(ConnectionKind::None);
    LockScreenState state(m_env.test->app());
    state.saveOfflineLogin(renewed(u"yes"_s));
    state.start();
    m_env.test->connectivity.setKind(ConnectionKind::Wifi);
    // With the ping unfaulted, coming back online sends the one queued entry and empties the
    // queue.
    QTRY_VERIFY(queued().isEmpty());
    QCOMPARE(m_env.requestCount(u"/api/record_login.php"_s), 1);
}

QTEST_GUILESS_MAIN(OfflineLoginQueueTest)
#include "tst_offlineloginqueue.moc"
