#pragma once

#include <QWidget>

class QProgressBar;
class QStackedWidget;
class QToolButton;
class QWebEngineView;
class TaskBoard;

// The task board in the embedded browser, pushed over the calendar page. A progress ring turns
// until the browser has been told to load the task board; from then on the browser shows the
// page as it arrives, with a thin line under the title bar while it loads. The browser is made
// on the first display and goes with the screen, so the next visit loads the task board afresh.
// The back arrow, Escape and the mouse's back button close it.
class TasksWebViewScreen : public QWidget
{
    Q_OBJECT

public:
    TasksWebViewScreen(TaskBoard &board, const QString &employeeId, QWidget *parent = nullptr);

    bool isReady() const { return m_isReady; }
    // The browser's view once it exists, else null.
    QWebEngineView *view() const { return m_view; }

signals:
    void backRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTitleBar();
    void initWebView();
    void reload();

    TaskBoard &m_board;
    QString m_employeeId;
    QStackedWidget *m_body;
    QToolButton *m_refresh = nullptr;
    QProgressBar *m_loading = nullptr;
    QWebEngineView *m_view = nullptr;
    bool m_started = false;
    bool m_isReady = false;
};
