#pragma once

class SettingsStore;

enum class FirstScreen { Login, Lock, Calendar };

// Decides the first screen from the settings store alone; no network at start-up.
class SplashScreenState
{
public:
    explicit SplashScreenState(SettingsStore &store);

    // Reads the store, applies the store changes of the chosen route and returns the screen.
    FirstScreen checkInitialAppState();
    // The stored session ends strictly after now.
    bool isSessionValid() const;

private:
    SettingsStore &m_store;
};
