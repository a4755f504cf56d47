/*
 * Drives the login screen from form to identity question: it checks the two fields, sends the
 * sign-in, and on an accepted reply stores the account, optionally a password hash, and then asks
 * the identity question while the success row goes to the server in the background. Every failed
 * attempt is logged as a "fail" row and becomes the error text under the form. A counter bumped by
 * each sign-in ties late background replies to the attempt that made them, so the log row id and
 * IP address only ever describe the current one. A single-shot timer answers an unanswered
 * question with NoResponse, and cancelLogin queues a "cancelled" row locally when the window
 * closes first.
 */
#include "signin/loginpagestate.h"

#include "account/accountstore.h"
#include "account/appservices.h"
#include "core/appconfig.h"
#include "core/applifecycle.h"
#include "core/backgroundwork.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"
#include "core/httpclient.h"
#include "core/settingsstore.h"
#include "core/timings.h"
#include "signin/identityanswer.h"
#include "signin/loginrecord.h"
#include "signin/offlineloginqueue.h"
#include "signin/signinkeys.h"
#include "signin/storedpassword.h"

#include <QTimer>

using Diagnostics::print;

namespace {

// Argon2id with a salt of its own, made on a worker thread; the lock screen verifies it. Kept
// even when the screen goes meanwhile: the employee asked for it.
QCoro::Task<> rememberPassword(SettingsStore *settings, QString password)
{
    // When hashing yields nothing, the settings are not written at all, so any hash stored earlier
    // stays as it was.
    const std::optional<QString> hash = co_await StoredPassword::hashOffThread(password);
    if (hash) {
        settings->writeString(SettingsKeys::passwordHash, *hash);
        print(QStringLiteral("🟢 [LOGIN] Password hash saved"));
    } else {
        print(QStringLiteral("🔴 [LOGIN] Password hash could not be made; none saved"));
    }
}

} // namespace

// Only references to the services and their sign-in API are kept, so the services must outlive
// this object.
LoginPageState::LoginPageState(AppServices &services, QObject *parent)
    : QObject(parent), m_services(services), m_api(services.signinApi), m_responseTimer(new QTimer(this))
{
    m_responseTimer->setSingleShot(true);
    // The check of m_isDialogActive and m_hasResponded keeps a late timeout from overriding an
    // answer already given; the dialog is asked to close before NoResponse is passed on.
    connect(m_responseTimer, &QTimer::timeout, this, [this] {
        print(QStringLiteral("Dialog timer expired - no user response"));
        if (!m_isDialogActive || m_hasResponded)
            return;
        emit identityDialogCloseRequested();
        answer(IdentityAnswer::NoResponse);
    });
}

LoginPageState::~LoginPageState()
{
    // The timer is stopped first so it cannot fire while the object is going away, then "no
    // response" is written when the current row still allows it.
    cancelResponseTimer();
    writeNoResponse();
}

LoginRecorder LoginPageState::loginRecorder() const
{
    // A fresh recorder is built on each call, holding references to the sign-in API and the
    // offline queue.
    return LoginRecorder(m_api, m_services.offlineLogins);
}

DeviceInfo LoginPageState::deviceInfo() const
{
    // The Login screen tag and the configured IP echo URLs go with each device lookup.
    return DeviceInfo(DeviceInfo::Screen::Login, m_services.http, m_services.device,
                      m_services.config.ipEchoUrls());
}

void LoginPageState::toggleObscurePassword()
{
    m_obscurePassword = !m_obscurePassword;
    emit changed();
}

void LoginPageState::setRememberMe(bool on)
{
    m_rememberMe = on;
    emit changed();
}

void LoginPageState::checkLoginStatus()
{
    SettingsStore &settings = m_services.settings;
    const auto employeeId = m_services.accounts.storedEmployeeId();
    const auto username = settings.readString(SettingsKeys::username);
    const auto password = settings.readString(SettingsKeys::legacyPassword);
    print(u"Stored employee ID: " + employeeId.value_or(QStringLiteral("null")));
    // An empty stored ID counts as none; a non-empty one skips the form entirely and leaves the
    // fields and loading flag untouched.
    if (employeeId && !employeeId->isEmpty()) {
        print(QStringLiteral("Auto-login: User found, navigating to CalendarPage"));
        emit calendarPageRequested();
        return;
    }
    // Both the username and the legacy password must be present; the fields are filled and
    // fieldsChanged is emitted, but m_isLoading is not changed here.
    if (username && password) {
        // A plain password left by an earlier client; this one never writes it.
        m_employeeIdText = *username;
        m_passwordText = *password;
        emit fieldsChanged();
        print(QStringLiteral("Loaded saved credentials for auto-fill"));
        return;
    }
    print(QStringLiteral("No stored credentials found, showing login screen"));
    m_isLoading = false;
    emit changed();
}

bool LoginPageState::validateForm()
{
    // Blanks alone pass, as in the form's own rule.
    m_employeeIdError =
        m_employeeIdText.isEmpty() ? QStringLiteral("Please enter your Employee ID") : QString();
    // Only emptiness is checked, so an ID of spaces passes here even though login() trims it to
    // nothing.
    m_passwordError = m_passwordText.isEmpty() ? QStringLiteral("Please enter your password") : QString();
    return m_employeeIdError.isEmpty() && m_passwordError.isEmpty();
}

void LoginPageState::submit()
{
    // submit returns at once; failures thrown by the task are reported under the given label.
    m_services.background.start(QStringLiteral("Error during sign-in"), login());
}

QCoro::Task<> LoginPageState::login()
{
    m_errorMessage.clear();
    m_isLoading = true;
    const bool valid = validateForm();
    // Emitted before the result is looked at, so the loading state and the field errors reach the
    // screen together.
    emit changed();
    if (!valid) {
        m_isLoading = false;
        print(QStringLiteral("Form validation failed"));
        emit changed();
        co_return;
    }

    // Without a server base URL the attempt stops before any request and before any log row is
    // tried.
    if (!m_services.config.has(AppConfig::serverBaseUrlKey)) {
        // No request can go anywhere: say what to configure rather than show a client error.
        m_errorMessage = u"Cannot sign in: the attendance server's address is not configured. " +
                         m_services.config.missingNotice({AppConfig::serverBaseUrlKey});
        print(u"🔴 [LOGIN] " + m_errorMessage);
        m_isLoading = false;
        emit changed();
        co_return;
    }

    // A sign-in is the employee's own request: a proxy that wants a sign-in may ask for it.
    const ProxySignIn::EmployeeAction employeeAction = m_services.http.proxySignIn().employeeAction();
    // A new sign-in: answers from here on belong to its own log row, not the last one's.
    m_loginLogId.reset();
    m_signInIpAddress.clear();
    // Each attempt gets a new number; background callbacks compare against it to tell whether they
    // still belong to the current attempt.
    ++m_signInNumber;
    print(QStringLiteral("🟢 [LOGIN] Starting login process..."));
    const QString id = m_employeeIdText.trimmed();
    const QString password = m_passwordText;
    // The ID, password and API are copied before the first wait, so edits to the form during the
    // requests do not change what is sent.
    const SigninApi api = m_api;

    print(QStringLiteral("🟢 [LOGIN] Testing server connectivity..."));
    // The probe's result is only logged; the sign-in goes ahead whatever it says.
    const ApiResult<> probe = co_await guarded(this, api.probeLogin());
    if (probe.outcome == ApiReply::Outcome::NoReply)
        print(u"🔴 [LOGIN] Server ping FAILED: " + probe.errorKind + u" — " + probe.errorText);
    else
        print(u"🟢 [LOGIN] Server ping status: " + QString::number(probe.statusCode));

    print(u"🟢 [LOGIN] Sending login request to: " + api.apiRoot() + u"/login.php");
    print(u"🟢 [LOGIN] Employee ID: " + id);
    const ApiResult<> response =
        co_await guarded(this, api.login(id, password, SigninApi::loginScreenTimeLimit));

    // Left empty for a good Accepted reply and for a Refused one, which set their own outcome; any
    // value here becomes a logged failure below.
    std::optional<LoginFailure> failure;
    if (response.outcome == ApiReply::Outcome::NoReply) {
        failure = LoginFailure{response.errorKind, response.errorText, response.failureText()};
    } else {
        print(u"🟢 [LOGIN] Response status: " + QString::number(response.statusCode));
        print(u"🟢 [LOGIN] Response body: " + Diagnostics::replyBody(response.rawBody));
        switch (response.outcome) {
        case ApiReply::Outcome::HttpError:
            failure = LoginFailure{QStringLiteral("Exception"),
                                   u"Server returned status code " + QString::number(response.statusCode),
                                   response.failureText()};
            break;
        case ApiReply::Outcome::BadBody:
            failure = LoginFailure{QStringLiteral("FormatException"),
                                   QStringLiteral("Reply is not a JSON object"), response.failureText()};
            break;
        case ApiReply::Outcome::Accepted:
            // saveUserData yields nothing on success and a TypeError failure when the reply's user
            // fields are not all text.
            failure = co_await guarded(this, saveUserData(response.reply, password));
            break;
        // A refusal shows the server's message as it is; when that is empty, the row says "Invalid
        // credentials" and the screen says "Login failed. Please try again.".
        case ApiReply::Outcome::Refused:
        case ApiReply::Outcome::NoReply: {
            const QString message = response.reply.value(QStringLiteral("message")).toString();
            print(u"🔴 [LOGIN] Login failed: " + message);
            const QString description = message.isEmpty() ? QStringLiteral("Invalid credentials") : message;
            co_await guarded(this, recordFailedLogin(id, description));
            m_errorMessage = message.isEmpty() ? QStringLiteral("Login failed. Please try again.") : message;
            break;
        }
        }
    }

    // For example, status 500 gives the error "Exception: Server returned status code 500" plus,
    // when why is not empty, a second line with it, and the row description "Error: Exception —
    // Server returned status code 500".
    if (failure) {
        print(u"🔴 [LOGIN] CATCH ERROR TYPE: " + failure->kind);
        print(u"🔴 [LOGIN] CATCH ERROR DETAIL: " + failure->error);
        const QString description = u"Error: " + failure->kind + u" — " + failure->error;
        co_await guarded(this, recordFailedLogin(id, description));
        m_errorMessage = failure->kind + u": " + failure->error;
        if (!failure->why.isEmpty())
            m_errorMessage += u'\n' + failure->why;
    }
    // Reached on every path after validation, so the spinner always stops.
    m_isLoading = false;
    emit changed();
}

QCoro::Task<std::optional<LoginPageState::LoginFailure>> LoginPageState::saveUserData(QJsonObject reply,
                                                                                      QString password)
{
    print(QStringLiteral("🟢 [LOGIN] Login successful!"));
    print(QStringLiteral("🟢 [LOGIN] Saving user data..."));
    // Every field is checked before anything is written, so a bad reply leaves no half identity.
    const QJsonObject user = reply.value(QStringLiteral("user")).toObject();
    // A member that is absent or of another type fails alike; an employee_id sent as the number 42
    // gives "user.employee_id is not a text".
    const QStringList fields = {"employee_id", "username", "email", "firstname", "lastname"};
    for (const QString &field : fields) {
        if (!user.value(field).isString())
            co_return LoginFailure{QStringLiteral("TypeError"), u"user." + field + u" is not a text"};
    }
    const QString employeeId = user.value(QStringLiteral("employee_id")).toString();
    const QString username = user.value(QStringLiteral("username")).toString();
    const QString firstName = user.value(QStringLiteral("firstname")).toString();
    const QString lastName = user.value(QStringLiteral("lastname")).toString();
    SettingsStore &settings = m_services.settings;
    // The server address is stored with the account; the email goes alongside it.
    m_services.accounts.store({.employeeId = employeeId,
                               .userName = username,
                               .firstName = firstName,
                               .lastName = lastName,
                               .serverAddress = m_services.config.serverBaseUrl()},
                              user.value(QStringLiteral("email")).toString());
    // Awaited before the dialog appears, so with remember-me on the hash is saved first.
    if (m_rememberMe)
        co_await guarded(this, rememberPassword(&settings, password));

    print(QStringLiteral("🟢 [LOGIN] Showing identity confirmation dialog..."));
    // Set before the dialog is shown, so a window closed from here on can queue the cancelled row.
    m_questionFor = SignedInEmployee{employeeId, username};
    showIdentityConfirmationDialog(username);

    print(QStringLiteral("🟢 [LOGIN] Recording login attempt in background..."));
    // Unlike failed rows, the success row carries the real employee ID and username and no
    // attempted credentials.
    m_services.background.start(
        this, QStringLiteral("🔴 [RECORD LOGIN] Error"),
        recordLoginAttempt(loginRecorder(), deviceInfo(), employeeId, QStringLiteral("success"), username),
        [this, signIn = m_signInNumber](const RecordedAttempt &recorded) {
            // A reply that comes after the next sign-in has started belongs to an older one.
            if (signIn == m_signInNumber)
                m_signInIpAddress = recorded.ipAddress;
            // The IP address is kept even when the server returns no row id.
            if (!recorded.logId)
                return;
            print(u"🟢 [LOGIN] Login log created with ID: " + QString::number(*recorded.logId));
            if (signIn == m_signInNumber)
                m_loginLogId = recorded.logId;
        });
    co_return std::nullopt;
}

QCoro::Task<> LoginPageState::recordFailedLogin(QString id, QString description)
{
    // Arguments as named values: temporaries inside a co_await expression are not safe with
    // every compiler.
    const QString employeeId = QStringLiteral("0");
    const QString status = QStringLiteral("fail");
    const QString attempted = LoginRecord::attemptedCredentials(id);
    const LoginRecorder recorder = loginRecorder();
    const DeviceInfo device = deviceInfo();
    co_await recordLoginAttempt(recorder, device, employeeId, status, id, attempted, description);
}

void LoginPageState::cancelLogin()
{
    if (!m_questionFor)
        return;
    // Clearing m_questionFor makes a second call do nothing and marks the question as no longer
    // pending.
    const SignedInEmployee employee = *std::exchange(m_questionFor, std::nullopt);
    print(u"🟢 [LOGIN] Window closed during the identity question: cancelled sign-in of " +
          employee.employeeId + u" queued");
    // The IP echo is not asked on the way out: the address this sign-in's record found, if any.
    const QString ipAddress = m_signInIpAddress.isEmpty() ? DeviceInfo::ipFetchFailed : m_signInIpAddress;
    // The row uses the shared record order and is saved with expired entries dropped.
    m_services.offlineLogins.save(LoginRecord::record({.employeeId = employee.employeeId,
                                                       .userName = employee.username,
                                                       .pcName = deviceInfo().getDeviceInfo(),
                                                       .ipAddress = ipAddress,
                                                       .loginStatus = QStringLiteral("cancelled"),
                                                       .authMethod = QStringLiteral("password"),
                                                       .description = QStringLiteral("window closed")}),
                                  OfflineLoginQueue::Pruning::DropExpired);
}

QCoro::Task<LoginPageState::RecordedAttempt>
LoginPageState::recordLoginAttempt(LoginRecorder recorder, DeviceInfo device, QString employeeId,
                                   QString loginStatus, QString userName, QString attemptedCredentials,
                                   QString description)
{
    print(QStringLiteral("🔵 [RECORD LOGIN] Getting device info..."));
    print(QStringLiteral("🔵 [RECORD LOGIN] Getting IP address..."));
    // Used only in the log lines below.
    const QString sentTo = recorder.api().apiRoot() + u"/record_login.php";
    // Not queued when there is no reply: the screen needs the new row's number.
    const LoginRecord::Fields fields{.employeeId = employeeId,
                                     .userName = userName,
                                     .loginStatus = loginStatus,
                                     .authMethod = QStringLiteral("password"),
                                     .description = description};
    // The attempted credentials are captured by value, so the builder does not depend on this
    // frame.
    const LoginRecorder::RowBuilder row = [attemptedCredentials](const LoginRecord::Fields &complete) {
        return LoginRecord::loginScreenRecord(complete, attemptedCredentials);
    };
    // Default Sending sends every row and queues none, so record() always returns a reply and the
    // dereference below has a value.
    const LoginRecorder::Sending sending;
    const LoginRecorder::Recorded recorded = co_await recorder.record(device, fields, row, sending);
    const QString ipAddress = recorded.fields.ipAddress;
    print(u"🔵 [RECORD LOGIN] Device info: " + recorded.fields.pcName);
    print(u"🔵 [RECORD LOGIN] IP address: " + ipAddress);
    print(u"🔵 [RECORD LOGIN] Sent to: " + sentTo);
    const ApiResult<qint64> &response = *recorded.reply;
    if (response.outcome == ApiReply::Outcome::NoReply) {
        print(u"🔴 [RECORD LOGIN] Error: " + response.errorKind + u" — " + response.errorText);
        co_return RecordedAttempt{std::nullopt, ipAddress};
    }
    print(u"🔵 [RECORD LOGIN] Response status: " + QString::number(response.statusCode));
    print(u"🔵 [RECORD LOGIN] Response body: " + Diagnostics::replyBody(response.rawBody));
    co_return RecordedAttempt{response.value, ipAddress};
}
