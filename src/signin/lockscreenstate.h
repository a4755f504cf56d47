#pragma once

#include "signin/deviceinfo.h"
#include "signin/signinapi.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>

struct AppServices;
class OrderedJsonObject;
struct Timings;
class QTimer;
enum class ConnectionKind;
enum class IdentityAnswer;

// The lock screen's logic: unlock with the password (locally, else by the server), the
// 24-hour session, the question after an unlock, and the offline queue of sign-in log rows.
class LockScreenState : public QObject
{
    Q_OBJECT

public:
    explicit LockScreenState(AppServices &services, QObject *parent = nullptr);

    // Set-up: each part started without waiting for the one before. May ask for the
    // calendar page at once, so call it once the view listens.
    void start();
    // start() in two steps for a screen that shows itself first: what needs only the settings
    // store (the name for the greeting; an active session skips the lock), then the rest (the
    // connection, checked and followed, and the queued sign-in rows sent; once only).
    void startLocal();
    void startWatching();

    QString passwordText() const { return m_passwordText; }
    void setPasswordText(const QString &text) { m_passwordText = text; }
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage; }
    QString username() const { return m_username; }
    bool isOfflineMode() const { return m_isOfflineMode; }
    // While offline: why the server could not be reached, in the employee's words, or "".
    QString connectionProblem() const;
    bool obscurePassword() const { return m_obscurePassword; }
    void toggleObscurePassword();
    bool isUnlocking() const { return m_isUnlocking; }
    bool isProcessing() const { return m_isProcessing; }
    int retryCount() const { return m_retryCount; }
    // The delay of the armed retry of the offline queue, or nothing.
    std::optional<std::chrono::milliseconds> pendingRetryDelay() const;

    QCoro::Task<> unlock();
    // unlock() without a waiter, for the view.
    void submit();
    // The answer to the question; "no response" when it was closed without one.
    void answerQuestion(IdentityAnswer answer);
    void signInWithDifferentAccount();

    void saveOfflineLogin(const OrderedJsonObject &record);
    QCoro::Task<> syncOfflineLogins();

    // 2^n units for the n-th retry, at most the cap.
    static std::chrono::milliseconds retryDelayFor(int retryCount, const Timings &timings);

signals:
    void changed();
    void passwordFieldCleared();
    void calendarPageRequested();
    void loginPageRequested();
    void questionRequested(const QString &text);

private:
    void loadUsername();
    void checkSession();
    QCoro::Task<> unlockWith(bool offlineRepeat);
    QCoro::Task<> attemptOnlineLogin(QString typed);
    void keepOrCreateSession();
    void showFunnyDialog();
    QCoro::Task<> processLogin(IdentityAnswer answer);
    void finishUnlock(const QString &errorMessage);
    void clearPasswordField();

    void checkConnectivity();
    void setupConnectivityListener();
    QCoro::Task<> onConnectionChanged(ConnectionKind kind);
    QCoro::Task<> validateActualConnectivity();
    void syncOfflineLoginsInBackground();
    void scheduleRetry();
    void setOfflineMode(bool offline);

    AppServices &m_services;
    const SigninApi &m_api;
    DeviceInfo m_deviceInfo;
    QString m_passwordText;
    bool m_isLoading = false;
    QString m_errorMessage;
    QString m_username;
    bool m_isProcessing = false;
    bool m_isOfflineMode = false;
    QString m_unlockFailure; // why the server could not check the password, this attempt
    bool m_obscurePassword = true;
    bool m_isUnlocking = false;
    bool m_watching = false;
    int m_retryCount = 0;
    QTimer *m_retryTimer;
};
