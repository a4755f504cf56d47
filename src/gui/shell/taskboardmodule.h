#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the app sees of the task board. The task board brings the embedded browser, and the web
// engine linked into the program would double its start-up memory, so it is a module of its
// own that TaskBoardLoader loads on the first visit. The module's one exported function
// (createTaskBoardModuleName) makes the board; the app owns it and deletes it before the
// application ends.
class TaskBoardModule
{
public:
    virtual ~TaskBoardModule() = default;
    // A new screen that loads the task board afresh in employeeId's browser profile;
    // closeRequested(screen) runs when its back arrow is pressed.
    virtual QWidget *openScreen(const QString &employeeId,
                                std::function<void(QWidget *screen)> closeRequested) = 0;
};

// address: the task_board_url setting; dataDir: the per-user data folder.
using CreateTaskBoardModule = TaskBoardModule *(*)(const QString &address, const QString &dataDir);
inline constexpr char createTaskBoardModuleName[] = "vorlaneCreateTaskBoard";
