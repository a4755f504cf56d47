/*
 * Runs the lock screen: loading the saved name, skipping the lock for a session with more than a
 * minute left, and unlocking with the typed password. An unlock first checks the stored hash on a
 * worker thread. On a mismatch while online it asks the server, and a server that cannot be
 * reached sets offline mode and repeats the local check once through unlockWith(true). A verified
 * unlock raises the question, whose answer processLogin records as a log row, sent or queued.
 * m_isUnlocking and m_isProcessing keep each of these from running twice at once.
 */
#include "signin/lockscreenstate.h"

#include "account/accountstore.h"
#include "account/appservices.h"
#include "attendance/networkawareattendancemanager.h"
#include "core/appconfig.h"
#include "core/backgroundwork.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "signin/identityanswer.h"
#include "signin/loginrecord.h"
#include "signin/loginrecorder.h"
#include "signin/motivationalmessages.h"
#include "signin/offlineloginqueue.h"
#include "signin/session.h"
#include "signin/signinkeys.h"
#include "signin/storedpassword.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <utility>

using Diagnostics::print;

namespace {
// A session this close to its end does not skip the lock screen.
constexpr qint64 sessionSkipMarginSeconds = 60;
} // namespace

LockScreenState::LockScreenState(AppServices &services, QObject *parent)
    : QObject(parent), m_services(services), m_api(services.signinApi),
      m_deviceInfo(DeviceInfo::Screen::Lock, services.http, services.device, services.config.ipEchoUrls(),
                   [self = QPointer<LockScreenState>(this)] { return self && self->m_isOfflineMode; }),
      m_retryTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    // Each retry tick runs the offline-queue sync again in the background.
    connect(m_retryTimer, &QTimer::timeout, this, &LockScreenState::syncOfflineLoginsInBackground);
    // A new failure from the attendance manager can change connectionProblem(), so the view is
    // told to refresh.
    connect(&services.attendance, &NetworkAwareAttendanceManager::lastFailureChanged, this,
            &LockScreenState::changed);
}

QString LockScreenState::connectionProblem() const
{
    // Nothing is shown while online; when offline, this attempt's own server failure is preferred
    // over the manager's last one.
    if (!m_isOfflineMode)
        return {};
    if (!m_unlockFailure.isEmpty())
        return m_unlockFailure;
    const std::optional<ExchangeFailure> failure = m_services.attendance.lastFailure();
    return failure ? failure->text() : QString();
}

void LockScreenState::start()
{
    loadUsername();
    startWatching();
    checkSession();
}

void LockScreenState::startLocal()
{
    loadUsername();
    checkSession();
}

void LockScreenState::startWatching()
{
    // std::exchange returns the old flag, so only the first call checks connectivity and connects
    // the listeners; a later call would connect the signals twice.
    if (std::exchange(m_watching, true))
        return;
    checkConnectivity();
    setupConnectivityListener();
    syncOfflineLoginsInBackground();
}

void LockScreenState::toggleObscurePassword()
{
    m_obscurePassword = !m_obscurePassword;
    emit changed();
}

void LockScreenState::loadUsername()
{
    // A missing key gives an empty name rather than keeping the previous one.
    m_username = m_services.settings.readString(SettingsKeys::username).value_or(QString());
    emit changed();
}

void LockScreenState::checkSession()
{
    // Skips the lock only when the session lasts more than 60 seconds longer.
    if (m_services.session.isActiveBeyond(sessionSkipMarginSeconds)) {
        // An active session is an unlocked one: no password is asked.
        m_services.settings.writeBool(SettingsKeys::isLoggedOut, false);
        emit calendarPageRequested();
    }
}

QCoro::Task<> LockScreenState::unlock()
{
    return unlockWith(false);
}

void LockScreenState::submit()
{
    m_services.background.start(QStringLiteral("Error during unlock"), unlock());
}

QCoro::Task<> LockScreenState::unlockWith(bool offlineRepeat)
{
    // A second submit while one is still running is dropped.
    if (m_isUnlocking)
        co_return;
    // An unlock is the employee's own request: a proxy that wants a sign-in may ask for it.
    const ProxySignIn::EmployeeAction employeeAction = m_services.http.proxySignIn().employeeAction();
    if (m_passwordText.isEmpty()) {
        // Emptied while the server was asked: the repeat still ends the attempt that began loading.
        if (offlineRepeat)
            m_isLoading = false;
        m_errorMessage = QStringLiteral("Please enter your password");
        emit changed();
        co_return;
    }
    m_isLoading = true;
    m_errorMessage.clear();
    if (!offlineRepeat)
        m_unlockFailure.clear();
    m_isUnlocking = true;
    emit changed();
    // The offline repeat keeps the offline mode that sent it here.
    if (!offlineRepeat)
        checkConnectivity();

    SettingsStore &settings = m_services.settings;
    const QString typed = m_passwordText;
    // The legacy plain password is read only when no hash is stored, so a stored hash always takes
    // precedence.
    const std::optional<QString> hash = settings.readString(SettingsKeys::passwordHash);
    const std::optional<QString> plain =
        hash ? std::nullopt : settings.readString(SettingsKeys::legacyPassword);
    // Argon2id is slow on purpose: on a worker thread, with the spinner turning meanwhile.
    // Gone meanwhile (perhaps after clearing the store for another account): nothing more is written.
    const StoredPassword::Check check =
        co_await guarded(this, StoredPassword::checkOffThread(typed, hash, plain));
    if (check.rewrite) {
        // An older form, or the plain value, is replaced once it has proved right.
        settings.writeString(SettingsKeys::passwordHash, *check.rewrite);
        if (plain)
            settings.remove(SettingsKeys::legacyPassword);
    }

    // A locally verified password keeps an unexpired session and creates one only when none is
    // left.
    if (check.verified) {
        keepOrCreateSession();
        finishUnlock(QString());
        showFunnyDialog();
        co_return;
    }
    // Offline, a local mismatch is final; online, the password goes to the server. On the offline
    // repeat m_isOfflineMode is already true, so the repeat always ends here or in a success.
    if (m_isOfflineMode) {
        finishUnlock(QStringLiteral("Invalid password"));
        co_return;
    }
    co_await attemptOnlineLogin(typed);
}

QCoro::Task<> LockScreenState::attemptOnlineLogin(QString typed)
{
    const QString username = m_services.settings.readString(SettingsKeys::username).value_or(QString());
    const ApiResult<> response =
        co_await guarded(this, m_api.login(username, typed, SigninApi::lockScreenTimeLimit));
    switch (response.outcome) {
    case ApiReply::Outcome::Accepted: {
        // A password the server accepted is hashed and stored so the next unlock can be checked
        // locally; if hashing yields nothing, the stored value is left as it was.
        const std::optional<QString> hash = co_await guarded(this, StoredPassword::hashOffThread(typed));
        if (hash)
            m_services.settings.writeString(SettingsKeys::passwordHash, *hash);
        // Unlike the local path, this always starts a fresh session.
        m_services.session.create();
        finishUnlock(QString());
        showFunnyDialog();
        co_return;
    }
    case ApiReply::Outcome::Refused:
        finishUnlock(QStringLiteral("Invalid password"));
        co_return;
    // HTTP errors, missing replies and unreadable replies all fall through to the offline repeat;
    // only Refused ends the attempt with an error.
    case ApiReply::Outcome::HttpError:
        m_errorMessage = QStringLiteral("Server error. Trying offline login...");
        break;
    case ApiReply::Outcome::NoReply:
    case ApiReply::Outcome::BadBody:
        m_errorMessage = QStringLiteral("Network error. Operating in offline mode.");
        break;
    }
    m_unlockFailure = response.failureText();
    // m_isUnlocking must be cleared before the repeat, or unlockWith would return at its first
    // check. m_isLoading stays true, so the spinner keeps turning into the repeat.
    m_isOfflineMode = true;
    m_isUnlocking = false;
    emit changed();
    co_await unlockWith(true);
}

void LockScreenState::finishUnlock(const QString &errorMessage)
{
    m_isLoading = false;
    m_isUnlocking = false;
    m_errorMessage = errorMessage;
    emit changed();
}

void LockScreenState::keepOrCreateSession()
{
    if (!m_services.session.hasUnexpiredToken())
        m_services.session.create();
}

void LockScreenState::showFunnyDialog()
{
    const QStringList &messages = motivationalMessages();
    // bounded(n) returns 0 to n-1, so the index is valid as long as the message list is not empty.
    emit questionRequested(messages.at(QRandomGenerator::global()->bounded(int(messages.size()))));
}

void LockScreenState::answerQuestion(IdentityAnswer answer)
{
    // Dropped while a previous answer is still being recorded.
    if (m_isProcessing)
        return;
    // For a No the field is cleared at once, before the log row is sent.
    if (answer == IdentityAnswer::No)
        clearPasswordField();
    m_services.background.start(QStringLiteral("Error logging unlock"), processLogin(answer));
}

void LockScreenState::clearPasswordField()
{
    m_passwordText.clear();
    emit passwordFieldCleared();
}

QCoro::Task<> LockScreenState::processLogin(IdentityAnswer answer)
{
    if (m_isProcessing)
        co_return;
    m_isProcessing = true;
    m_isLoading = true;
    emit changed();

    QPointer<LockScreenState> self(this);
    SettingsStore &settings = m_services.settings;
    // The unlock reads the account once.
    const Account account = m_services.accounts.read();
    settings.writeBool(SettingsKeys::isLoggedOut, false);

    // Copied so the recording keeps its own DeviceInfo through the waits.
    const DeviceInfo device = m_deviceInfo;
    const LoginRecorder recorder(m_api, m_services.offlineLogins);
    const LoginRecord::Fields fields{.employeeId = account.employeeId,
                                     .userName = account.userName,
                                     .loginStatus = QStringLiteral("renewed"),
                                     .description = identityAnswerText(answer)};
    // Offline mode is read once the address is known, as the row is made.
    const LoginRecorder::RowBuilder row = [self](LoginRecord::Fields complete) {
        // The offline mode at the moment the row is built chooses offline_session over password.
        complete.authMethod =
            self->m_isOfflineMode ? QStringLiteral("offline_session") : QStringLiteral("password");
        return LoginRecord::record(complete);
    };
    // canSend chooses between sending now and queueing, and stillWanted reports whether this
    // screen still exists. Queued rows are saved with expired entries dropped.
    const LoginRecorder::Sending sending{.canSend = [self] { return !self->m_isOfflineMode; },
                                         .stillWanted = [self] { return !self.isNull(); },
                                         .queueing = OfflineLoginQueue::Pruning::DropExpired};
    const LoginRecorder::Recorded recorded =
        co_await guarded(this, recorder.record(device, fields, row, sending));
    // Without a reply, the row is taken to have been saved for later sync, as the printed line
    // says.
    if (!recorded.reply) {
        print(QStringLiteral("Saved login for offline sync"));
    } else if (recorded.reply->outcome == ApiReply::Outcome::NoReply) {
        print(u"Error logging unlock: " + recorded.reply->errorKind + u" — " + recorded.reply->errorText);
    } else {
        print(u"Unlock log response: " + QString::number(recorded.reply->statusCode));
        // Only a 200 reply resets the offline retry count, so the next backoff starts again from
        // one unit.
        if (recorded.reply->statusCode == 200)
            m_retryCount = 0;
    }

    // A Yes hands over to the calendar page and leaves m_isProcessing and m_isLoading set.
    if (answer == IdentityAnswer::Yes) {
        emit calendarPageRequested();
        co_return;
    }
    // The session made by the unlock stays whatever the answer.
    if (answer == IdentityAnswer::No)
        clearPasswordField();
    m_isLoading = false;
    m_isProcessing = false;
    emit changed();
}

void LockScreenState::signInWithDifferentAccount()
{
    // Clears the settings store before the login page is requested.
    m_services.settings.clear();
    emit loginPageRequested();
}
