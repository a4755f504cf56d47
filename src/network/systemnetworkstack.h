#pragma once

#include "core/networkstack.h"

#include <QObject>

// The network stack on Qt Network: what the module hands the app.
class SystemNetworkStack final : public NetworkStack
{
public:
    std::unique_ptr<HttpTransport> makeTransport(const Timings &timings,
                                                 ProxyCredentials credentials) override;
    ConnectionKind connectionKind() const override;
    bool watchNetworkInformation(std::function<void()> changed) override;

private:
    bool m_useNetworkInformation = false;
    // Keeps the watch's connections; they end with the stack.
    QObject m_watch;
};
