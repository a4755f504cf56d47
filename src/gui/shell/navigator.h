#pragma once

#include <QColor>
#include <QStackedWidget>
#include <functional>

struct AppServices;
class MessageBar;
class Workday;

// Moves between screens. The three top screens (login, lock, calendar) replace one another
// and nothing stays beneath them; other screens are pushed on top and popped off again. The
// screen shown gets the focus (its focus proxy: where the caret starts).
class Navigator : public QStackedWidget
{
    Q_OBJECT

public:
    Navigator(AppServices &services, QWidget *parent = nullptr);

    // The signed-in employee's check-in and check-out, for every calendar page and the tray.
    Workday &workday() const { return *m_workday; }

    void openLoginPage();
    void openLockPage();
    void openCalendarPage();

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

private:
    void replaceAll(QWidget *screen);

    AppServices &m_services;
    MessageBar *m_messageBar;
    Workday *m_workday;
    std::function<QWidget *()> m_taskBoardFactory;
};
