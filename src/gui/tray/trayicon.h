#pragma once

#include "workday/dayglance.h"

#include <QIcon>
#include <QObject>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class TrayState;

// The icon in the desktop's tray: the app's icon with a badge for the day's state, the state in
// words as its tooltip, and its menu: "Open Vorlane", the tap that applies now, "Sync Now"
// while records wait, "Settings..." and "Quit Vorlane". It shows the state and forwards the
// choices; the tap goes through the TrayState.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit TrayIcon(TrayState &state, QObject *parent = nullptr);
    ~TrayIcon() override;

    void show();
    // A desktop notification by the icon; clicking it gives notificationClicked().
    void notify(const QString &text);
    QSystemTrayIcon &systemTrayIcon() const { return *m_icon; }
    QMenu &menu() const { return *m_menu; }
    // The app's icon with the badge of the state.
    static QIcon iconFor(DayGlance::State state);

signals:
    void openRequested();
    void settingsRequested();
    void aboutRequested();
    void quitRequested();
    void notificationClicked();

private:
    void redraw();

    TrayState &m_state;
    std::unique_ptr<QMenu> m_menu; // a tray menu has no parent window
    QSystemTrayIcon *m_icon;
    QAction *m_tap;
    QAction *m_sync;
    std::optional<DayGlance::State> m_shownState;
};
