#include "lockscreenstate.h"

#include "appconfig.h"
#include "appservices.h"
#include "attendanceapi.h"
#include "clock.h"
#include "datetimeformat.h"
#include "diagnostics.h"
#include "loginrecord.h"
#include "motivationalmessages.h"
#include "passwordhash.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "signindurations.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

namespace {
constexpr qint64 sessionLifetimeSeconds = 24 * 3600;
// A session this close to its end does not skip the lock screen.
constexpr qint64 sessionSkipMarginSeconds = 60;

void print(const QString &line)
{
    Diagnostics::print(line);
}
} // namespace

LockScreenState::LockScreenState(AppServices &services, QObject *parent)
    : QObject(parent), m_services(services), m_api(services.http, services.config.serverBaseUrl()),
      m_deviceInfo(DeviceInfo::Screen::Lock, services.http, services.device, services.config.ipEchoUrls(),
                   [self = QPointer<LockScreenState>(this)] { return self && self->m_isOfflineMode; }),
      m_queue(services.settings), m_retryTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, [this] { syncOfflineLogins(); });
}

void LockScreenState::start()
{
    loadUsername();
    checkConnectivity();
    setupConnectivityListener();
    syncOfflineLogins();
    checkSession();
}

void LockScreenState::toggleObscurePassword()
{
    m_obscurePassword = !m_obscurePassword;
    emit changed();
}

void LockScreenState::loadUsername()
{
    m_username = m_services.settings.readString(SettingsKeys::username).value_or(QString());
    emit changed();
}

void LockScreenState::checkSession()
{
    SettingsStore &settings = m_services.settings;
    const bool active = settings.readBool(SettingsKeys::sessionActive).value_or(false);
    const auto expiryText = settings.readString(SettingsKeys::sessionExpiry);
    const auto token = settings.readString(SettingsKeys::sessionToken);
    if (!active || !expiryText || !token)
        return;
    const auto expiry = DateTimeFormat::parseTimestamp(*expiryText);
    if (!expiry) {
        print(u"Session check error: Invalid date format: " + *expiryText);
        return;
    }
    if (Clock::currentDateTime().secsTo(*expiry) > sessionSkipMarginSeconds) {
        // An active session is an unlocked one: no password is asked.
        settings.writeBool(SettingsKeys::isLoggedOut, false);
        emit calendarPageRequested();
    }
}

QCoro::Task<> LockScreenState::unlock()
{
    return unlockWith(false);
}

QCoro::Task<> LockScreenState::unlockWith(bool offlineRepeat)
{
    if (m_isUnlocking)
        co_return;
    if (m_passwordText.isEmpty()) {
        m_errorMessage = QStringLiteral("Please enter your password");
        emit changed();
        co_return;
    }
    m_isLoading = true;
    m_errorMessage.clear();
    m_isUnlocking = true;
    emit changed();
    // The offline repeat keeps the offline mode that sent it here.
    if (!offlineRepeat)
        checkConnectivity();

    SettingsStore &settings = m_services.settings;
    const QString typed = m_passwordText;
    bool verified = false;
    if (const auto stored = settings.readString(SettingsKeys::passwordHash)) {
        verified = PasswordHash::verifyPassword(typed, *stored);
    } else if (const auto legacy = settings.readString(SettingsKeys::legacyPassword)) {
        verified = typed == *legacy;
        if (verified) {
            // The plain value must not stay in the store.
            settings.writeString(SettingsKeys::passwordHash, PasswordHash::hashPassword(typed));
            settings.remove(SettingsKeys::legacyPassword);
        }
    }

    if (verified) {
        keepOrCreateSession();
        finishUnlock(QString());
        showFunnyDialog();
        co_return;
    }
    if (m_isOfflineMode) {
        finishUnlock(QStringLiteral("Invalid password"));
        co_return;
    }
    co_await attemptOnlineLogin();
}

QCoro::Task<> LockScreenState::attemptOnlineLogin()
{
    QPointer<LockScreenState> self(this);
    const QString typed = m_passwordText;
    const QString username = m_services.settings.readString(SettingsKeys::username).value_or(QString());
    const HttpResponse response = co_await m_api.login(username, typed, SigninApi::lockScreenTimeLimit);
    if (!self)
        co_return;
    const auto reply = response.jsonObject();
    if (!response.failed() && response.statusCode == 200 && reply) {
        if (reply->value(QStringLiteral("status")).toString() == u"success") {
            m_services.settings.writeString(SettingsKeys::passwordHash, PasswordHash::hashPassword(typed));
            createSession();
            finishUnlock(QString());
            showFunnyDialog();
        } else {
            finishUnlock(QStringLiteral("Invalid password"));
        }
        co_return;
    }
    if (!response.failed() && response.statusCode != 200)
        m_errorMessage = QStringLiteral("Server error. Trying offline login...");
    else
        m_errorMessage = QStringLiteral("Network error. Operating in offline mode.");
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

bool LockScreenState::hasValidSession() const
{
    SettingsStore &settings = m_services.settings;
    const QString token = settings.readString(SettingsKeys::sessionToken).value_or(QString());
    const auto expiry =
        DateTimeFormat::parseTimestamp(settings.readString(SettingsKeys::sessionExpiry).value_or(QString()));
    return !token.isEmpty() && expiry && *expiry > Clock::currentDateTime();
}

void LockScreenState::keepOrCreateSession()
{
    if (!hasValidSession())
        createSession();
}

void LockScreenState::createSession()
{
    SettingsStore &settings = m_services.settings;
    const QDateTime expiry = Clock::currentDateTime().addSecs(sessionLifetimeSeconds);
    settings.writeString(SettingsKeys::sessionToken, PasswordHash::generateSessionToken());
    settings.writeString(SettingsKeys::sessionExpiry, DateTimeFormat::toTimestampText(expiry));
    settings.writeBool(SettingsKeys::sessionActive, true);
}

void LockScreenState::showFunnyDialog()
{
    const QStringList &messages = motivationalMessages();
    emit questionRequested(messages.at(QRandomGenerator::global()->bounded(int(messages.size()))));
}

void LockScreenState::answerQuestion(const QString &answer)
{
    if (m_isProcessing)
        return;
    if (answer == u"no")
        clearPasswordField();
    processLogin(answer);
}

void LockScreenState::clearPasswordField()
{
    m_passwordText.clear();
    emit passwordFieldCleared();
}

QCoro::Task<> LockScreenState::processLogin(QString answer)
{
    if (m_isProcessing)
        co_return;
    m_isProcessing = true;
    m_isLoading = true;
    emit changed();

    QPointer<LockScreenState> self(this);
    SettingsStore &settings = m_services.settings;
    const QString employeeId = settings.readString(SettingsKeys::employeeId).value_or(QString());
    const QString username = settings.readString(SettingsKeys::username).value_or(QString());
    settings.writeBool(SettingsKeys::isLoggedOut, false);

    const DeviceInfo device = m_deviceInfo;
    const QString pcName = device.getDeviceInfo();
    const QString ipAddress = co_await device.getIPAddress();
    if (!self)
        co_return;
    const QJsonObject record = LoginRecord::record(
        {.employeeId = employeeId,
         .userName = username,
         .pcName = pcName,
         .ipAddress = ipAddress,
         .loginStatus = QStringLiteral("renewed"),
         .authMethod = m_isOfflineMode ? QStringLiteral("offline_session") : QStringLiteral("password"),
         .description = answer});
    if (m_isOfflineMode) {
        saveOfflineLogin(record);
        print(QStringLiteral("Saved login for offline sync"));
    } else {
        const HttpResponse response = co_await m_api.recordLogin(record);
        if (!self)
            co_return;
        if (response.failed()) {
            saveOfflineLogin(record);
            print(u"Error logging unlock: " + response.errorKind() + u" — " + response.errorText);
        } else {
            print(u"Unlock log response: " + QString::number(response.statusCode));
            if (response.statusCode == 200)
                m_retryCount = 0;
        }
    }
    if (!self)
        co_return;

    if (answer == u"yes") {
        emit calendarPageRequested();
        co_return;
    }
    // The session made by the unlock stays whatever the answer.
    if (answer == u"no")
        clearPasswordField();
    m_isLoading = false;
    m_isProcessing = false;
    emit changed();
}

void LockScreenState::signInWithDifferentAccount()
{
    m_services.settings.clear();
    emit loginPageRequested();
}
