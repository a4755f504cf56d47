#pragma once

#include "gui/widgets/cardoverlay.h"
#include "workday/desktoppreferences.h"

struct AppServices;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;

// "Settings": starting with the computer, the shift reminders (on or off, how long after the
// shift start, the workday's length), keeping Vorlane in the tray when the window closes and
// the high-contrast palette.
// Save writes them (and the computer's start entry); Cancel, Escape and a click outside keep
// everything as it was. One per window: opening it again brings the open one forward.
class SettingsDialog : public CardOverlay
{
    Q_OBJECT

public:
    SettingsDialog(AppServices &services, QWidget *window);
    // Opens the dialog over the window, or focuses the one already open there.
    static SettingsDialog *openOn(AppServices &services, QWidget *window);

    // What the controls say now.
    DesktopPreferences preferences() const;

signals:
    void saved();
    // The palette was switched on saving: screens built before it should be built again.
    void contrastChanged();

private:
    QWidget *section(const QString &title);
    void showPreferences(const DesktopPreferences &preferences);
    void followRemindersSwitch();
    void save();

    AppServices &m_services;
    QCheckBox *m_startWithComputer;
    QCheckBox *m_keepInTray;
    QCheckBox *m_reminders;
    QSpinBox *m_minutesAfterStart;
    QTimeEdit *m_workdayLength;
    QCheckBox *m_highContrast;
    QLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
