#pragma once

#include "core/proxysignin.h"

#include <QString>
#include <functional>
#include <optional>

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

    // For a proxy that asks the browser for a sign-in (407): the one the employee gave the app, or
    // nothing when there is none (the app then asks for it, and the next load uses it).
    using ProxySignInFiller =
        std::function<std::optional<ProxySignIn::Credentials>(const QString &proxyHost, quint16 proxyPort)>;
    virtual void setProxySignIn(ProxySignInFiller) {}
};

// address: the task_board_url setting; dataDir: the per-user data folder.
using CreateTaskBoardModule = TaskBoardModule *(*)(const QString &address, const QString &dataDir);
inline constexpr char createTaskBoardModuleName[] = "vorlaneCreateTaskBoard";
