#pragma once

#include "gui/widgets/alertdialog.h"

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
    ~LockPage() override;
    LockScreenState &state() const { return *m_state; }
    // The question after an unlock, while it is open.
    AlertDialog *questionDialog() const { return m_question; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    void showQuestion(const QString &text);

    Navigator &m_navigator;
    LockScreenState *m_state;
    QWidget *m_card;
    QLabel *m_welcome;
    PasswordField *m_passwordField;
    QLabel *m_error;
    QWidget *m_offlineRow;
    QLabel *m_connectionProblem;
    LoadingButton *m_unlockButton;
    QPointer<AlertDialog> m_question;
};
