// The login screen's side of the identity question: taking the answer, writing it onto the
// sign-in log row, and what follows it.
#include "appservices.h"
#include "diagnostics.h"
#include "loginpagestate.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "signindurations.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

namespace {
void print(const QString &line)
{
    Diagnostics::print(line);
}

// Up to three tries, 500 ms and 1000 ms apart, all within the overall limit. Needs nothing
// from the screen, so it finishes even when the screen has gone.
QCoro::Task<bool> writeAnswer(SigninApi api, qint64 id, QString answer)
{
    using std::chrono::milliseconds;
    const SigninDurations durations = SigninDurations::current();
    const QDeadlineTimer deadline(durations.updateOverallLimit);
    const auto remaining = [&deadline] { return milliseconds(deadline.remainingTime()); };
    for (int counter = 0; counter < 3; ++counter) {
        if (counter > 0) {
            const milliseconds pause =
                std::min<milliseconds>(durations.updateRetryStep * counter, remaining());
            co_await QCoro::sleepFor(pause);
        }
        if (deadline.hasExpired())
            break;
        print(QStringLiteral("Update attempt %1 for ID %2: %3").arg(counter + 1).arg(id).arg(answer));
        const auto limit = std::min<milliseconds>(SigninApi::updateTimeLimit, remaining());
        const HttpResponse response = co_await api.updateLoginLog(id, answer, limit);
        const auto reply = response.jsonObject();
        QString error;
        if (response.failed())
            error = response.errorKind() + u": " + response.errorText;
        else if (response.statusCode != 200)
            error = u"HTTP error: " + QString::number(response.statusCode);
        else if (!reply || reply->value(QStringLiteral("status")).toString() != u"success")
            error = u"API returned error: " +
                    (reply ? reply->value(QStringLiteral("message")).toString() : QString());
        if (error.isEmpty()) {
            print(u"Login log successfully updated to: " + answer);
            co_return true;
        }
        print(u"Exception updating login log: " + error);
    }
    if (deadline.hasExpired())
        print(QStringLiteral("Update login status timed out after 10 seconds"));
    co_return false;
}

QCoro::Task<> readBack(SigninApi api, qint64 id, QString answer)
{
    const HttpResponse response = co_await api.checkLoginStatus(id);
    const auto reply = response.jsonObject();
    if (response.failed()) {
        print(u"Verification check failed: " + response.errorKind() + u": " + response.errorText);
    } else if (response.statusCode != 200) {
        print(u"Verification check failed: HTTP error: " + QString::number(response.statusCode));
    } else if (!reply) {
        print(QStringLiteral("Verification check failed: reply is not a JSON object"));
    } else {
        const QString description = reply->value(QStringLiteral("description")).toString();
        print(u"Verification result: " + description);
        if (description != answer)
            print(u"WARNING: DB shows " + description + u" but tried to set " + answer);
    }
}

void removeStoredIdentity(SettingsStore &settings, bool rememberMe)
{
    for (const QString &key : {SettingsKeys::employeeId, SettingsKeys::username, SettingsKeys::email,
                               SettingsKeys::firstName, SettingsKeys::lastName, SettingsKeys::name})
        settings.remove(key);
    if (!rememberMe)
        settings.remove(SettingsKeys::legacyPassword);
    print(QStringLiteral("Stored credentials cleared from the settings store"));
}
} // namespace

void LoginPageState::showIdentityConfirmationDialog(const QString &username)
{
    m_isDialogActive = true;
    m_hasResponded = false;
    m_userResponse.clear();
    print(u"Showing identity confirmation dialog for: " + username);
    m_responseTimer->start(SigninDurations::current().identityAnswer);
    emit identityDialogRequested(username);
}

void LoginPageState::identityDialogDismissed()
{
    print(QStringLiteral("Dialog dismissed through framework"));
    if (m_isDialogActive && !m_hasResponded)
        processResponse(answerNoResponse);
}

void LoginPageState::cancelResponseTimer()
{
    m_responseTimer->stop();
}

QCoro::Task<> LoginPageState::processResponse(QString answer)
{
    if (m_hasResponded) {
        print(u"Ignoring duplicate response: " + answer);
        co_return;
    }
    print(u"Processing user response: " + answer);
    cancelResponseTimer();
    m_isDialogActive = false;
    m_hasResponded = true;
    m_userResponse = answer;

    QPointer<LoginPageState> self(this);
    SettingsStore &settings = m_services.settings;
    const bool rememberMe = m_rememberMe;
    const bool result = co_await updateLoginStatus(answer);
    print(QStringLiteral("Database update result for '%1': %2").arg(answer, result ? u"true" : u"false"));
    if (!result && answer != answerNoResponse) {
        print(QStringLiteral("Response update failed, trying once more..."));
        if (self)
            updateLoginStatus(answer);
    }
    if (answer == answerYes) {
        print(QStringLiteral("User confirmed identity - proceeding to main app"));
        if (self)
            proceedToMainApp();
        co_return;
    }
    print(answer == answerNo ? QStringLiteral("User denied identity - clearing credentials")
                             : QStringLiteral("No response from user - clearing credentials"));
    if (self) {
        clearCredentialsAndReset();
    } else {
        // The screen has gone, but an unconfirmed identity must not stay behind.
        removeStoredIdentity(settings, rememberMe);
    }
}

QCoro::Task<bool> LoginPageState::updateLoginStatus(QString answer)
{
    // Everything taken from the screen is read before the first wait: this also runs while
    // the screen is being destroyed.
    if (!m_loginLogId)
        co_return false;
    if (m_hasResponded && answer == answerNoResponse) {
        print(u"Ignoring 'no response' — user already responded: " + m_userResponse);
        co_return false;
    }
    if (answer == answerYes || answer == answerNo) {
        m_hasResponded = true;
        m_userResponse = answer;
    }
    const qint64 id = *m_loginLogId;
    const SigninApi api = m_api;
    print(QStringLiteral("Attempting to update login log ID: %1 with: %2").arg(id).arg(answer));
    const bool outcome = co_await writeAnswer(api, id, answer);
    if (outcome && (answer == answerYes || answer == answerNo))
        co_await readBack(api, id, answer);
    co_return outcome;
}

void LoginPageState::clearCredentialsAndReset()
{
    removeStoredIdentity(m_services.settings, m_rememberMe);
    m_errorMessage = QStringLiteral("Please re-enter your credentials");
    m_passwordText.clear();
    m_isLoading = false;
    emit fieldsChanged();
    emit changed();
}

void LoginPageState::proceedToMainApp()
{
    emit calendarPageRequested();
}

void LoginPageState::handleLifecycleChange(const QString &state)
{
    static const QStringList leaving = {"inactive", "paused", "detached"};
    if (!m_loginLogId || !m_isDialogActive || m_hasResponded || !leaving.contains(state))
        return;
    print(u"App state changed to " + state + u" during active dialog - logging no response");
    m_isDialogActive = false;
    updateLoginStatus(answerNoResponse);
}
