#pragma once

#include <QWidget>

class AccountStore;
class Navigator;
class Session;
class SettingsStore;

// The start-up screen: a centred spinner until the first screen has been chosen.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    SplashScreen(SettingsStore &settings, const AccountStore &accounts, const Session &session,
                 Navigator &navigator, QWidget *parent = nullptr);
    // Decides soon without waiting for a paint (a window that starts hidden never paints);
    // still only once.
    void start();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void checkInitialAppState();

    SettingsStore &m_settings;
    const AccountStore &m_accounts;
    const Session &m_session;
    Navigator &m_navigator;
    bool m_checkStarted = false;
};
