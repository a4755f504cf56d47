#pragma once

#include <QWidget>
#include <memory>

struct AppServices;
class Navigator;
struct Reminder;
class ShiftPlanSource;
class ShiftReminders;
class TrayIcon;
class TrayState;

// The application's shell window: title, theme and the navigator, opened on the start-up screen,
// centred on its screen at a size that fits the screen's free area. Says at once what the
// configuration lacks. Once started away from the window too, it keeps the shift reminders and,
// where the desktop has a tray, the tray icon, into which closing the window puts Vorlane.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Small enough for a 1400x900 screen at 200 % and for the calendar's narrow layout.
    static constexpr QSize smallestSize{360, 360};
    static constexpr int reminderMessageMs = 15000;

    explicit MainWindow(AppServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;
    // The first size on a screen with this much room (in device-independent pixels).
    static QSize firstSize(const QSize &available);
    Navigator &navigator() const { return *m_navigator; }

    // The shift reminders, and the tray icon where the desktop has a tray, once the first screen
    // has been painted (where the window is out of sight, one pass after it opens): neither is
    // on that frame, so neither holds it up.
    void startTrayAndRemindersAfterFirstScreen();
    // Starts out of sight (--minimized): in the tray where there is one, else minimized. The
    // first screen is chosen all the same.
    void showInBackground();
    // Null without a tray.
    TrayIcon *trayIcon() const { return m_tray; }
    ShiftReminders *reminders() const { return m_reminders; }
    // Shown, restored and raised, with the keyboard.
    void bringToFront();
    // "Quit Vorlane": closes for good, also from the tray.
    void quit();
    // The Settings dialog over the window.
    void openSettings();
    // The About dialog over the window: support asks for it wherever the employee is.
    void openAbout();

signals:
    // Vorlane ends (once pending work is done): the window closed without a tray, or "Quit".
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startTrayAndReminders();
    bool isOutOfSight() const;
    // Through the tray while the window is out of sight; else the window says it already.
    void tellOutOfSight(const QString &text);
    void remind(const Reminder &reminder);
    // Closing while a tray can hold Vorlane: hidden, said once.
    bool closeToTray();

    AppServices &m_services;
    Navigator *m_navigator;
    std::unique_ptr<ShiftPlanSource> m_planSource;
    ShiftReminders *m_reminders = nullptr;
    TrayState *m_trayState = nullptr;
    TrayIcon *m_tray = nullptr;
    bool m_quitting = false;
};
