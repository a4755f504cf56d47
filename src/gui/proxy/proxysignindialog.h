#pragma once

#include "gui/widgets/cardoverlay.h"

#include <QPointer>

class FloatingLabelField;
class PasswordField;
class ProxySignIn;
class QPushButton;

// "The proxy {host}:{port} needs your network sign-in": a user name and a password, handed to
// ProxySignIn for the rest of the run and kept nowhere else. Cancel (or Escape) declines.
class ProxySignInDialog : public CardOverlay
{
    Q_OBJECT

public:
    ProxySignInDialog(ProxySignIn &signIn, const QString &proxyHost, quint16 port, QWidget *window);
    ~ProxySignInDialog() override;

    // From now on the window shows the dialog whenever the proxy sign-in is asked for.
    static void showOnRequest(ProxySignIn &signIn, QWidget *window);
    static QString title(const QString &proxyHost, quint16 port);

private:
    void submit();
    void decline();

    QPointer<ProxySignIn> m_signIn;
    FloatingLabelField *m_user;
    PasswordField *m_password;
    QPushButton *m_signInButton;
    bool m_answered = false;
};
