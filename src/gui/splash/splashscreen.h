#pragma once

#include <QWidget>

class Navigator;
class SettingsStore;

// The start-up screen: a centred spinner until the first screen has been chosen.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    SplashScreen(SettingsStore &settings, Navigator &navigator, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void checkInitialAppState();

    SettingsStore &m_settings;
    Navigator &m_navigator;
    bool m_checkStarted = false;
};
