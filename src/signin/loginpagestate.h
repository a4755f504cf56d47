#pragma once

#include "signin/deviceinfo.h"
#include "signin/loginrecorder.h"
#include "signin/signinapi.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

struct AppServices;
class QTimer;
enum class AppLifecycle;
enum class IdentityAnswer;

// The login screen's logic: the form, the sign-in, the sign-in log records and the
// identity question that follows a successful sign-in.
class LoginPageState : public QObject
{
    Q_OBJECT

public:
    explicit LoginPageState(AppServices &services, QObject *parent = nullptr);
    ~LoginPageState() override;

    QString employeeIdText() const { return m_employeeIdText; }
    QString passwordText() const { return m_passwordText; }
    void setEmployeeIdText(const QString &text) { m_employeeIdText = text; }
    void setPasswordText(const QString &text) { m_passwordText = text; }
    bool isLoading() const { return m_isLoading; }
    bool obscurePassword() const { return m_obscurePassword; }
    void toggleObscurePassword();
    bool rememberMe() const { return m_rememberMe; }
    void setRememberMe(bool on);
    QString errorMessage() const { return m_errorMessage; }
    // The validators' texts under the two fields, "" when they pass.
    QString employeeIdError() const { return m_employeeIdError; }
    QString passwordError() const { return m_passwordError; }
    std::optional<qint64> loginLogId() const { return m_loginLogId; }
    bool isDialogActive() const { return m_isDialogActive; }
    bool hasResponded() const { return m_hasResponded; }

    void checkLoginStatus();
    QCoro::Task<> login();
    // The LOGIN button: login() without a waiter.
    void submit();
    // The window is closing. With the identity question unanswered on screen, the sign-in is
    // cancelled: its record is queued for the next lock screen, nothing is sent on the way out.
    // Closing the form alone cancels nothing: no employee is known then.
    void cancelLogin();

    // The identity question's answer; the first one wins.
    QCoro::Task<> processResponse(IdentityAnswer answer);
    // processResponse() without a waiter, for the dialog.
    void answer(IdentityAnswer answer);
    // The dialog went away without passing an answer.
    void identityDialogDismissed();
    void handleLifecycleChange(AppLifecycle state);

    struct RecordedAttempt
    {
        std::optional<qint64> logId; // the new row, when the server said so
        QString ipAddress;           // as sent in the record
    };
    static QCoro::Task<RecordedAttempt>
    recordLoginAttempt(LoginRecorder recorder, DeviceInfo device, QString employeeId, QString loginStatus,
                       QString userName, QString attemptedCredentials = {}, QString description = {});

signals:
    void changed();
    // The two fields were filled or emptied by the logic.
    void fieldsChanged();
    void calendarPageRequested();
    void identityDialogRequested(const QString &username);
    void identityDialogCloseRequested();

private:
    struct LoginFailure
    {
        QString kind;
        QString error;
        QString why; // the failed exchange in the employee's words: the error box's second line
    };
    struct SignedInEmployee
    {
        QString employeeId;
        QString username;
    };

    bool validateForm();
    QCoro::Task<std::optional<LoginFailure>> saveUserData(QJsonObject reply, QString password);
    QCoro::Task<> recordFailedLogin(QString id, QString description);
    void showIdentityConfirmationDialog(const QString &username);
    void cancelResponseTimer();
    // The current sign-in's log row an answer is written to, or nothing when it must not be
    // written (row not known yet, or a "no response" after an answer); records a yes or no as
    // the answer given.
    std::optional<qint64> claimLogRowFor(IdentityAnswer answer);
    // "no response" onto the current sign-in's row, when it may be written, without a waiter.
    void writeNoResponse();
    QCoro::Task<bool> updateLoginStatus(IdentityAnswer answer);
    void clearCredentialsAndReset();
    void proceedToMainApp();
    DeviceInfo deviceInfo() const;
    LoginRecorder loginRecorder() const;

    AppServices &m_services;
    const SigninApi &m_api;
    QString m_employeeIdText;
    QString m_passwordText;
    QString m_employeeIdError;
    QString m_passwordError;
    bool m_isLoading = false;
    bool m_obscurePassword = true;
    QString m_errorMessage;
    std::optional<qint64> m_loginLogId; // the current sign-in's row, once its record has answered
    QString m_signInIpAddress;          // what the current sign-in's record found, once it has
    quint64 m_signInNumber = 0;
    std::optional<SignedInEmployee> m_questionFor; // whose identity question waits for an answer
    QTimer *m_responseTimer;
    bool m_isDialogActive = false;
    bool m_hasResponded = false;
    std::optional<IdentityAnswer> m_userResponse;
    bool m_rememberMe = true;
};
