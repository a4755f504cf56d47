#include "network/systemnetworkstack.h"

#include <QNetworkProxyFactory>

// The one symbol the module shows the program.
extern "C" Q_DECL_EXPORT NetworkStack *vorlaneCreateNetworkStack()
{
    // Every request, and the task board's browser, goes the way the system says (on Linux also
    // http_proxy, https_proxy and no_proxy; a PAC file where the system names one).
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    return new SystemNetworkStack;
}
