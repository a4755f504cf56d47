#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

struct AppServices;
class LoadingButton;
class LockScreenState;
class Navigator;
class PasswordField;
class QLabel;

// The lock screen: draws LockScreenState and forwards the employee's input to it.
class LockPage : public QWidget
{
    Q_OBJECT

public:
    LockPage(AppServices &services, Navigator &navigator, QWidget *parent = nullptr);
    LockScreenState &state() const { return *m_state; }
    // The question after an unlock, while it is open.
    QDialog *questionDialog() const { return m_question; }

private:
    void redraw();
    void showQuestion(const QString &text);

    Navigator &m_navigator;
    LockScreenState *m_state;
    QLabel *m_welcome;
    PasswordField *m_passwordField;
    QLabel *m_error;
    QWidget *m_offlineRow;
    LoadingButton *m_unlockButton;
    QPointer<QDialog> m_question;
};
