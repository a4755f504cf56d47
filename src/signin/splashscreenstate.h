#pragma once

class AccountStore;
class Session;
class SettingsStore;

enum class FirstScreen { Login, Lock, Calendar };

// Decides the first screen from the settings store alone; no network at start-up.
class SplashScreenState
{
public:
    SplashScreenState(SettingsStore &store, const AccountStore &accounts, const Session &session);

    // Reads the store, applies the store changes of the chosen route and returns the screen.
    FirstScreen checkInitialAppState();

private:
    SettingsStore &m_store;
    const AccountStore &m_accounts;
    const Session &m_session;
};
