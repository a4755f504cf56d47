#pragma once

#include "gui/shell/taskboardmodule.h"

#include <QString>
#include <memory>

class Navigator;
class AccountStore;
class ProxySignIn;

// Opens the task board for the navigator from its module, loaded on the first visit only (see
// TaskBoardModule). A module that cannot be loaded is reported, and the navigator says the task
// board is not available. Outlives every task board screen.
class TaskBoardLoader
{
public:
    // Prints at once where the module is looked for and whether it is there.
    TaskBoardLoader(const QString &modulePath, const QString &address, const QString &dataDir);
    ~TaskBoardLoader();
    TaskBoardLoader(const TaskBoardLoader &) = delete;
    TaskBoardLoader &operator=(const TaskBoardLoader &) = delete;

    // The module in lib/vorlane/ beside the program's folder.
    static QString defaultPath();
    // The task board opens for the employee signed in at the time.
    void attachTo(Navigator &navigator, const AccountStore &accounts);
    // The browser uses (and asks for) the proxy sign-in the app uses.
    void setProxySignIn(ProxySignIn &signIn) { m_proxySignIn = &signIn; }

private:
    TaskBoardModule *module();

    QString m_modulePath;
    QString m_address;
    QString m_dataDir;
    std::unique_ptr<TaskBoardModule> m_module;
    ProxySignIn *m_proxySignIn = nullptr;
};
