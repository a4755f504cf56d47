/*
 * Loads the network stack from a shared library on the first call to stack() and keeps it for the
 * rest of the run; a stack handed in at construction skips the loading.
 */
#include "core/networkmodule.h"

#include "core/diagnostics.h"
#include "core/modulepath.h"
#include "core/networkstack.h"

#include <QLibrary>

NetworkModule::NetworkModule(QString modulePath) : m_path(std::move(modulePath)) {}

NetworkModule::NetworkModule(std::unique_ptr<NetworkStack> builtIn)
    : m_stack(std::move(builtIn)), m_tried(true)
{}

// Defined here, where NetworkStack is a complete type, so the unique_ptr can delete it.
NetworkModule::~NetworkModule() = default;

QString NetworkModule::defaultPath()
{
    return modulePath(QStringLiteral("vorlane-network"));
}

NetworkStack *NetworkModule::stack()
{
    // Only the first call tries; after a failed load m_stack stays empty, so later calls return
    // nothing without printing again.
    if (std::exchange(m_tried, true))
        return m_stack.get();
    // Never unloaded: Qt Network keeps threads and global state for the life of the process.
    QLibrary library(m_path);
    const auto create = reinterpret_cast<CreateNetworkStack>(library.resolve(createNetworkStackName));
    if (!create) {
        Diagnostics::print(u"Network module: cannot load " + m_path + u": " + library.errorString());
        return nullptr;
    }
    m_stack.reset(create());
    return m_stack.get();
}

QString NetworkModule::notice() const
{
    return u"Vorlane cannot reach the network: its part " + m_path +
           u" is missing or damaged. Install Vorlane again.";
}
