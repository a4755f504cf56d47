#pragma once

#include "gui/shell/taskboardmodule.h"
#include "taskboard/profilefolders.h"

#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

class QWebEngineProfile;
class TasksWebViewScreen;

// The task board web application in the embedded browser: its address, and the browser profile
// that keeps an employee's login to it between visits and restarts. Profiles live in the data
// folder, one for the employee who used the task board last (another employee starts with an
// empty one), and are made on the first visit, so a start that never opens the task board never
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
    // The folder that holds every profile of the task board.
    QString storagePath() const { return m_folders.root(); }

    QWebEngineProfile *profile(const QString &employeeId);
    // A new screen; each one loads the task board afresh.
    TasksWebViewScreen *createScreen(const QString &employeeId);
    QWidget *openScreen(const QString &employeeId,
                        std::function<void(QWidget *screen)> closeRequested) override;

private:
    std::unique_ptr<QWebEngineProfile> makeProfile(const QString &folder) const;
    void retireProfile();

    QUrl m_url;
    QString m_problem;
    ProfileFolders m_folders;
    std::unique_ptr<QWebEngineProfile> m_profile;
    QString m_profileOwner;
    // Profiles of former employees of this run: their folders go at the next start.
    std::vector<std::unique_ptr<QWebEngineProfile>> m_retired;
};
