#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class QWebEngineView;
class TaskBoard;

// The task board in the embedded browser, pushed over the calendar page. A progress ring turns
// until the first load has finished; then the page is shown. The browser is made on the first
// display and goes with the screen, so the next visit loads the task board afresh.
class TasksWebViewScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TasksWebViewScreen(TaskBoard &board, QWidget *parent = nullptr);

    bool isReady() const { return m_isReady; }
    // The browser's view once it exists, else null.
    QWebEngineView *view() const { return m_view; }

signals:
    void backRequested();
    void ready();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTitleBar();
    void initWebView();
    void showPage();
    void reload();

    TaskBoard &m_board;
    QStackedWidget *m_body;
    QToolButton *m_refresh = nullptr;
    QWebEngineView *m_view = nullptr;
    bool m_started = false;
    bool m_isReady = false;
};
