#include "taskboard/taskboard.h"

// The module's one visible symbol (see TaskBoardModule).
extern "C" Q_DECL_EXPORT TaskBoardModule *vorlaneCreateTaskBoard(const QString &address,
                                                                 const QString &dataDir)
{
    return new TaskBoard(address, dataDir);
}
