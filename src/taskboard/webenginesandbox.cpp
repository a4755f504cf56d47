#include "taskboard/webenginesandbox.h"

#include "core/diagnostics.h"

#include <QtGlobal>
#include <unistd.h>

namespace WebEngineSandbox {

bool mustSwitchOff(unsigned effectiveUserId)
{
    return effectiveUserId == 0;
}

void prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    if (!mustSwitchOff(geteuid()))
        return;
    // Read by the web engine when it starts, which is after this.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    Diagnostics::print(
        QStringLiteral("Task board: running as root, so the browser starts without its sandbox"));
}

} // namespace WebEngineSandbox
