/*
 * Declares the login page. It owns its state and keeps pointers to the widgets that buildCard
 * fills and redraw updates. It also holds the answer time limit passed to each identity dialog,
 * plus guarded pointers to the open dialog and to the watched window.
 */
#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>

struct AppServices;
class CuteAvatarDialog;
class FloatingLabelField;
class LoadingButton;
class LoginPageState;
class Navigator;
class PasswordField;
class QCheckBox;
class QLabel;

// The login screen: draws LoginPageState and forwards the employee's input to it.
class LoginPage : public QWidget
{
    Q_OBJECT

public:
    LoginPage(AppServices &services, Navigator &navigator, QWidget *parent = nullptr);
    ~LoginPage() override;
    LoginPageState &state() const { return *m_state; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCard();
    void redraw();
    void showIdentityDialog(const QString &username);
    void closeIdentityDialog();

    Navigator &m_navigator;
    LoginPageState *m_state;
    QWidget *m_column = nullptr;
    QLabel *m_errorBox = nullptr;
    FloatingLabelField *m_employeeIdField = nullptr;
    QLabel *m_employeeIdError = nullptr;
    PasswordField *m_passwordField = nullptr;
    QLabel *m_passwordError = nullptr;
    QCheckBox *m_rememberMe = nullptr;
    LoadingButton *m_loginButton = nullptr;
    std::chrono::milliseconds m_answerLimit;
    // Cleared automatically when the dialog is destroyed, which is what closeIdentityDialog tests.
    QPointer<CuteAvatarDialog> m_dialog;
    // The window whose Close event is filtered. It is guarded, so a destroyed window is never
    // touched again.
    QPointer<QWidget> m_watchedWindow;
};
