#pragma once

#include "gui/shell/taskboardmodule.h"

#include <QString>
#include <QUrl>
#include <memory>

class QWebEngineProfile;
class TasksWebViewScreen;

// The task board web application in the embedded browser: its address, and the browser profile
// that keeps the employee's login to it between visits and restarts. The profile lives in the
// data folder and is made on the first visit, so a start that never opens the task board never
// starts the web engine. Outlives every screen it made.
class TaskBoard : public TaskBoardModule
{
public:
    // address: the task_board_url setting; dataDir: the per-user data folder.
    TaskBoard(const QString &address, const QString &dataDir);
    ~TaskBoard() override;
    TaskBoard(const TaskBoard &) = delete;
    TaskBoard &operator=(const TaskBoard &) = delete;

    // Invalid when the setting is missing or is not a web address; problem() then says why.
    QUrl url() const { return m_url; }
    QString problem() const { return m_problem; }
    QString storagePath() const { return m_storagePath; }

    QWebEngineProfile *profile();
    // A new screen; each one loads the task board afresh.
    TasksWebViewScreen *createScreen();
    QWidget *openScreen(std::function<void(QWidget *screen)> closeRequested) override;

private:
    QUrl m_url;
    QString m_problem;
    QString m_storagePath;
    std::unique_ptr<QWebEngineProfile> m_profile;
};
