/*
 * Runs one full sign-in through the login page (a wrong password, then the right one and a Yes to
 * the identity question) and then one unlock of the lock screen. Meanwhile it captures printed
 * diagnostics, a support log written to disk through a diagnostics sink, every request the
 * fixture's server saw, and the settings store. Afterwards it scans each of these sources for the
 * secrets.
 */
#include "core/rotatinglogfile.h"
#include "signin/identityanswer.h"
#include "signin/lockscreenstate.h"
#include "signin/loginpagestate.h"
#include "signin/passwordhash.h"
#include "signin/signinkeys.h"
#include "signintesting.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

// The typed password reaches the credentials check and nothing else: no printed line, no
// line of the support log, no other request, no stored value (only its Argon2id hash). Nor do
// the AI key and the session token reach the log.
class SigninSecretsTest : public QObject
{
    Q_OBJECT

private slots:
    void passwordGoesNowhereElse();
};

void SigninSecretsTest::passwordGoesNowhereElse()
{
    SigninFixture env;
    QVERIFY(env.start());
    env.test->timings.identityAnswer = std::chrono::milliseconds(60000);
    // Scanned in trimmed form, so a copy stored or sent without the surrounding whitespace is
    // still caught.
    const QString password = SigninFixture::password.trimmed();
    const QString wrong = u"Wr0ng-Secret-77"_s;
    DiagnosticsCapture printed;
    RotatingLogFile log(env.test->dir.filePath(RotatingLogFile::fileName));
    QVERIFY(log.open());
    // Every diagnostics line also goes to the log file, so the log is scanned along with the
    // printed lines.
    Diagnostics::setSink([&log](const QString &line) { log.write(line); });
    // The guard clears the sink on every exit, including a failed check's early return, so the
    // sink never outlives log.
    const auto unsetSink = qScopeGuard([] { Diagnostics::setSink({}); });
    {
        LoginPageState login(env.test->app());
        login.setEmployeeIdText(SigninFixture::employeeId);
        login.setPasswordText(wrong);
        await(login.login());
        QVERIFY(!login.errorMessage().isEmpty());
        login.setPasswordText(SigninFixture::password);
        await(login.login());
        // The login log id arrives after the request completes, so it is polled for rather than
        // read at once.
        QTRY_VERIFY(login.loginLogId().has_value());
        await(login.processResponse(IdentityAnswer::Yes));
    }
    {
        LockScreenState lock(env.test->app());
        lock.setPasswordText(SigninFixture::password);
        bool asked = false;
        // The handler answers Yes whenever the lock screen asks, and records that a question came.
        connect(&lock, &LockScreenState::questionRequested, this, [&](const QString &) {
            asked = true;
            lock.answerQuestion(IdentityAnswer::Yes);
        });
        await(lock.unlock());
        QVERIFY(asked);
        // Waits until three record_login bodies are on the server, so the scan below covers them
        // all.
        QTRY_COMPARE(env.bodies(u"/api/record_login.php"_s).size(), 3);
    }

    for (const QString &line : printed.lines()) {
        QVERIFY2(!line.contains(password), qPrintable(line));
        QVERIFY2(!line.contains(wrong), qPrintable(line));
    }
    int credentialChecks = 0;
    for (const QJsonValue &request : env.server.requests()) {
        const QString body = request[u"body"].toString();
        // POSTs to login.php are the credential checks that carry the password; they are counted
        // and left out of the scan.
        if (request[u"path"].toString() == u"/api/login.php" && request[u"method"].toString() == u"POST") {
            ++credentialChecks;
            continue;
        }
        QVERIFY2(!body.contains(password) && !body.contains(wrong), qPrintable(body));
        QVERIFY(!request[u"raw_query"].toString().contains(password));
    }
    // Exactly two credential checks are expected across both flows.
    QCOMPARE(credentialChecks, 2);
    for (const QString &key : env.test->settings->keys()) {
        const QString value = env.test->settings->readString(key).value_or(QString());
        QVERIFY2(!value.contains(password), qPrintable(key));
    }
    // The raw file bytes catch a password stored in any form or under any key.
    QFile file(env.test->dir.filePath(u"settings.ini"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(!stored.contains(password.toUtf8()) && !stored.contains(wrong.toUtf8()));
    // What is kept is the Argon2id hash of the password.
    const QString hash = env.test->settings->readString(SettingsKeys::passwordHash).value_or(QString());
    QVERIFY2(hash.startsWith(u"$argon2id$"_s), qPrintable(hash));
    QVERIFY(PasswordHash::verifyPassword(SigninFixture::password, hash));

    QFile logFile(log.path());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(logFile.readAll());
    // Shows the log is not empty, so the scan below cannot pass by finding nothing.
    QVERIFY(logged.contains(u"[LOGIN] Login successful!"_s)); // the flows above were logged
    const QString token = env.test->settings->readString(SettingsKeys::sessionToken).value_or(QString());
    // A non-empty token keeps its scan meaningful, since an empty string would match any text.
    QVERIFY(!token.isEmpty());
    for (const QString &secret : {password, wrong, token, env.test->config.aiServiceKey()})
        QVERIFY2(!logged.contains(secret), qPrintable(secret));
}

QTEST_GUILESS_MAIN(SigninSecretsTest)
#include "tst_signinsecrets.moc"
