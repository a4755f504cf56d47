// The login screen's side of the identity question: taking the answer, writing it onto the
// sign-in log row, and what follows it.
#include "account/accountstore.h"
#include "account/appservices.h"
#include "core/applifecycle.h"
#include "core/backgroundwork.h"
#include "core/diagnostics.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "signin/identityanswer.h"
#include "signin/loginpagestate.h"
#include "signin/signinkeys.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

using Diagnostics::print;

namespace {
// Up to three tries, one and two spacing units apart, all within the overall limit. Needs
// nothing from the screen, so it finishes even when the screen has gone.
QCoro::Task<bool> writeAnswer(SigninApi api, qint64 id, IdentityAnswer answer, Timings timings)
{
    using std::chrono::milliseconds;
    const QString text = identityAnswerText(answer);
    // One deadline covers all tries: each pause and each request limit is clipped to what remains
    // of updateOverallLimit.
    const QDeadlineTimer deadline(timings.updateOverallLimit);
    const auto remaining = [&deadline] { return milliseconds(deadline.remainingTime()); };
    for (int counter = 0; counter < 3; ++counter) {
        if (counter > 0) {
            // Pauses grow by one step per try. With a step of 1 s, the waits are 1 s and then 2 s,
            // or less if the deadline is nearer.
            const milliseconds pause = std::min<milliseconds>(timings.updateRetryStep * counter, remaining());
            co_await QCoro::sleepFor(pause);
        }
        // Checked after the pause, so a pause that used up the remaining time ends the loop
        // without another request.
        if (deadline.hasExpired())
            break;
        print(QStringLiteral("Update attempt %1 for ID %2: %3").arg(counter + 1).arg(id).arg(text));
        const auto limit = std::min<milliseconds>(SigninApi::updateTimeLimit, remaining());
        const ApiResult<> response = co_await api.updateLoginLog(id, answer, limit);
        QString error;
        switch (response.outcome) {
        case ApiReply::Outcome::Accepted:
            print(u"Login log successfully updated to: " + text);
            // Only Accepted returns at once; every other outcome prints its error and goes to the
            // next try.
            co_return true;
        case ApiReply::Outcome::NoReply:
            error = response.error();
            break;
        case ApiReply::Outcome::HttpError:
            error = u"HTTP error: " + QString::number(response.statusCode);
            break;
        case ApiReply::Outcome::Refused:
            error = u"API returned error: " + response.message;
            break;
        case ApiReply::Outcome::BadBody:
            // A BadBody reply carries no message, so the text ends after the colon.
            error = QStringLiteral("API returned error: ");
            break;
        }
        print(u"Exception updating login log: " + error);
    }
    // Printed only when the deadline ran out; three failed tries inside the limit end with just
    // their own lines.
    if (deadline.hasExpired())
        print(QStringLiteral("Update login status timed out after 10 seconds"));
    co_return false;
}

QCoro::Task<> readBack(SigninApi api, qint64 id, IdentityAnswer answer)
{
    // The read-back only prints; it never changes what writeAnswer returned.
    const ApiResult<QString> response = co_await api.checkLoginStatus(id);
    if (response.value) {
        const QString &description = *response.value;
        print(u"Verification result: " + description);
        // Compares the stored description with the exact text that was written, such as "yes" or
        // "no".
        if (description != identityAnswerText(answer))
            print(u"WARNING: DB shows " + description + u" but tried to set " + identityAnswerText(answer));
    } else if (response.outcome == ApiReply::Outcome::NoReply) {
        print(u"Verification check failed: " + response.error());
    } else if (response.outcome == ApiReply::Outcome::HttpError) {
        print(u"Verification check failed: HTTP error: " + QString::number(response.statusCode));
    } else {
        print(QStringLiteral("Verification check failed: reply is not a JSON object"));
    }
}

// A yes or no is read back once written; "no response" is only written.
QCoro::Task<bool> writeAndReadBack(SigninApi api, qint64 id, IdentityAnswer answer, Timings timings)
{
    print(QStringLiteral("Attempting to update login log ID: %1 with: %2")
              .arg(id)
              .arg(identityAnswerText(answer)));
    const bool written = co_await writeAnswer(api, id, answer, timings);
    if (written && answer != IdentityAnswer::NoResponse)
        co_await readBack(api, id, answer);
    co_return written;
}

// Needs nothing from the screen, so it finishes even when the screen has gone.
void writeInBackground(BackgroundWork &background, SigninApi api, qint64 row, IdentityAnswer answer,
                       Timings timings)
{
    // Started without a waiter, so the caller goes on while the write and read-back run.
    background.start(QStringLiteral("Exception updating login log"),
                     writeAndReadBack(api, row, answer, timings));
}

void removeStoredIdentity(AccountStore &accounts, SettingsStore &settings, bool rememberMe)
{
    accounts.forget();
    // With remember-me on, the legacy password stays; without it, that value is removed as well.
    if (!rememberMe)
        settings.remove(SettingsKeys::legacyPassword);
    print(QStringLiteral("Stored credentials cleared from the settings store"));
}
} // namespace

void LoginPageState::showIdentityConfirmationDialog(const QString &username)
{
    // Resets the per-question flags so an earlier answer does not block this one; the timer gives
    // up after timings.identityAnswer.
    m_isDialogActive = true;
    m_hasResponded = false;
    m_userResponse.reset();
    print(u"Showing identity confirmation dialog for: " + username);
    m_responseTimer->start(m_services.timings.identityAnswer);
    emit identityDialogRequested(username);
}

void LoginPageState::identityDialogDismissed()
{
    print(QStringLiteral("Dialog dismissed through framework"));
    m_questionFor.reset();
    // A dismissal becomes NoResponse only for an open, unanswered dialog; after a real answer it
    // does nothing.
    if (m_isDialogActive && !m_hasResponded)
        answer(IdentityAnswer::NoResponse);
}

void LoginPageState::cancelResponseTimer()
{
    m_responseTimer->stop();
}

void LoginPageState::answer(IdentityAnswer answer)
{
    // Runs as a background task, so the answer is processed without the caller waiting.
    m_services.background.start(QStringLiteral("Error processing the identity answer"),
                                processResponse(answer));
}

QCoro::Task<> LoginPageState::processResponse(IdentityAnswer answer)
{
    const QString text = identityAnswerText(answer);
    // m_hasResponded is set before the first wait, so a second answer started right after sees it
    // and returns here.
    if (m_hasResponded) {
        print(u"Ignoring duplicate response: " + text);
        co_return;
    }
    print(u"Processing user response: " + text);
    m_questionFor.reset();
    cancelResponseTimer();
    m_isDialogActive = false;
    m_hasResponded = true;
    m_userResponse = answer;

    QPointer<LoginPageState> self(this);
    SettingsStore &settings = m_services.settings;
    AccountStore &accounts = m_services.accounts;
    // Everything the tail needs is copied before the wait, so it can still run on these values
    // after the screen is gone.
    const bool rememberMe = m_rememberMe;
    // The row of the sign-in this answer belongs to, as known now; the retry goes to it even
    // when another sign-in has started meanwhile.
    const std::optional<qint64> row = m_loginLogId;
    const SigninApi api = m_api;
    const Timings timings = m_services.timings;
    BackgroundWork &background = m_services.background;
    const bool result = co_await updateLoginStatus(answer);
    print(QStringLiteral("Database update result for '%1': %2").arg(text, result ? u"true" : u"false"));
    // A failed yes or no is retried in the background against the row captured before the wait; a
    // failed NoResponse is not retried.
    if (!result && answer != IdentityAnswer::NoResponse) {
        print(QStringLiteral("Response update failed, trying once more..."));
        // Without a row (the answer came before the sign-in's record was answered) nothing is written.
        if (row)
            writeInBackground(background, api, *row, answer, timings);
    }
    if (answer == IdentityAnswer::Yes) {
        print(QStringLiteral("User confirmed identity - proceeding to main app"));
        // A screen deleted during the wait emits no page request.
        if (self)
            proceedToMainApp();
        co_return;
    }
    print(answer == IdentityAnswer::No ? QStringLiteral("User denied identity - clearing credentials")
                                       : QStringLiteral("No response from user - clearing credentials"));
    if (self) {
        clearCredentialsAndReset();
    } else {
        // The screen has gone, but an unconfirmed identity must not stay behind.
        removeStoredIdentity(accounts, settings, rememberMe);
    }
}

std::optional<qint64> LoginPageState::claimLogRowFor(IdentityAnswer answer)
{
    // With no log row known yet, there is nothing to update.
    if (!m_loginLogId)
        return std::nullopt;
    // A NoResponse after a real answer is turned away, so the timer or a lifecycle change cannot
    // overwrite a yes or no.
    if (m_hasResponded && answer == IdentityAnswer::NoResponse) {
        print(u"Ignoring 'no response' — user already responded: " +
              (m_userResponse ? identityAnswerText(*m_userResponse) : QString()));
        return std::nullopt;
    }
    // A yes or no marks the question answered here as well, which blocks a later NoResponse; a
    // NoResponse leaves the flag as it is.
    if (answer != IdentityAnswer::NoResponse) {
        m_hasResponded = true;
        m_userResponse = answer;
    }
    return m_loginLogId;
}

QCoro::Task<bool> LoginPageState::updateLoginStatus(IdentityAnswer answer)
{
    // Everything taken from the screen is read before the wait: the screen may go meanwhile.
    const auto id = claimLogRowFor(answer);
    if (!id)
        co_return false;
    // Copied so the write does not touch the screen after the wait.
    const SigninApi api = m_api;
    const Timings timings = m_services.timings;
    co_return co_await writeAndReadBack(api, *id, answer, timings);
}

void LoginPageState::clearCredentialsAndReset()
{
    // Uses the current remember-me choice to decide whether the legacy password is removed.
    removeStoredIdentity(m_services.accounts, m_services.settings, m_rememberMe);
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

void LoginPageState::handleLifecycleChange(AppLifecycle state)
{
    // Only a change away from Resumed, with an open unanswered dialog and a known row, writes
    // NoResponse; returning to the foreground does nothing.
    if (!m_loginLogId || !m_isDialogActive || m_hasResponded || state == AppLifecycle::Resumed)
        return;
    print(u"App state changed to " + appLifecycleName(state) +
          u" during active dialog - logging no response");
    // Clearing the dialog flag first stops a later identityDialogDismissed from starting a second
    // NoResponse.
    m_isDialogActive = false;
    writeNoResponse();
}

void LoginPageState::writeNoResponse()
{
    // Writes in the background without waiting, and leaves the response timer and m_hasResponded
    // as they are.
    if (const auto row = claimLogRowFor(IdentityAnswer::NoResponse))
        writeInBackground(m_services.background, m_api, *row, IdentityAnswer::NoResponse, m_services.timings);
}
