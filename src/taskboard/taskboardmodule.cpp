#include "taskboard/taskboard.h"

#include <QNetworkProxyFactory>

// The module's one visible symbol (see TaskBoardModule).
extern "C" Q_DECL_EXPORT TaskBoardModule *vorlaneCreateTaskBoard(const QString &address,
                                                                 const QString &dataDir)
{
    // The browser goes the way the system says, as every request does (the network module turns
    // the same on): the board may open before the first request has loaded that module.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    return new TaskBoard(address, dataDir);
}
