#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStackedWidget>
#include <functional>
#include <optional>

struct AppServices;
class MessageBar;
class Workday;

// Moves between screens. The three top screens (login, lock, calendar) replace one another
// and nothing stays beneath them: the navigator makes them from the route table the app fills
// in, so it knows none of them; other screens are pushed on top and popped off again. The
// screen shown gets the focus (its focus proxy: where the caret starts); a screen beneath a
// pushed one takes no input of any kind, and gets the focus back on the control that opened
// the pushed screen. Enter presses the focused button of any screen, as Space does.
class Navigator : public QStackedWidget
{
    Q_OBJECT

public:
    Navigator(AppServices &services, QWidget *parent = nullptr);

    // The signed-in employee's check-in and check-out, for every calendar page and the tray.
    Workday &workday() const { return *m_workday; }

    enum class Route { Login, Lock, Calendar };
    // A route makes its screen inside the parent it is given (the navigator): a screen built in
    // place is not styled a second time when it is added.
    using ScreenFactory = std::function<QWidget *(QWidget *parent)>;
    void setRoute(Route route, ScreenFactory makeScreen);

    void openLoginPage() { open(Route::Login); }
    void openLockPage() { open(Route::Lock); }
    void openCalendarPage() { open(Route::Calendar); }
    // Builds the top screen again (its colours are taken when it is built), unless a screen is
    // pushed over it: that one would be lost.
    void rebuildTopScreen();

    // The task board screen lives in a module of its own (it brings the embedded browser); the
    // app hands in how to make it (TaskBoardLoader). Without a factory, or when the factory
    // makes nothing, the navigator says it is not available.
    void setTaskBoardFactory(std::function<QWidget *()> factory) { m_taskBoardFactory = std::move(factory); }
    void openTaskBoard();

    void push(QWidget *screen);
    void pop();
    QWidget *currentScreen() const { return currentWidget(); }

    // A message bar along the bottom of whatever screen is shown.
    void showMessage(const QString &text, const QColor &background, int durationMs, const QString &icon = {});
    MessageBar *messageBar() const { return m_messageBar; }

signals:
    void screenChanged(QWidget *screen);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open(Route route);
    void replaceAll(QWidget *screen);

    MessageBar *m_messageBar;
    Workday *m_workday;
    QHash<Route, ScreenFactory> m_routes;
    std::optional<Route> m_topRoute;
    std::function<QWidget *()> m_taskBoardFactory;
    // For each pushed screen, the control that had the focus when it came.
    QHash<QWidget *, QPointer<QWidget>> m_openers;
};
