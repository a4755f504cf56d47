#include "gui/shell/taskboardloader.h"

#include "account/accountstore.h"
#include "core/diagnostics.h"
#include "core/modulepath.h"
#include "core/proxysignin.h"
#include "gui/navigation/navigator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPointer>
#include <memory>

// Qt's own, declared in a private header: the context every OpenGL context of the application
// shares with, which the web engine renders through.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// What Qt::AA_ShareOpenGLContexts set before the application would have made at start, made on
// the first visit instead: at start it costs every run about 50 MB for the OpenGL driver.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Deleted with the application, after the web engine has shut down.
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    if (context->create())
        qt_gl_set_global_share_context(context);
    else
        delete context; // no OpenGL here: the web engine falls back on its own
}

TaskBoardModule::ProxySignInFiller fillerFor(ProxySignIn &signIn)
{
    // The answer already handed to the browser: asked for again, the proxy refused it.
    auto handedOver = std::make_shared<int>(-1);
    return [signIn = QPointer<ProxySignIn>(&signIn), handedOver](
               const QString &proxyHost, quint16 proxyPort) -> std::optional<ProxySignIn::Credentials> {
        if (!signIn)
            return std::nullopt;
        if (signIn->credentials() && signIn->answerCount() != *handedOver) {
            *handedOver = signIn->answerCount();
            return signIn->credentials();
        }
        if (signIn->credentials())
            signIn->forget();
        // The employee opened the task board: a question of their own.
        signIn->askWithoutWaiting(proxyHost, proxyPort);
        return std::nullopt;
    };
}

} // namespace

TaskBoardLoader::TaskBoardLoader(const QString &modulePath, const QString &address, const QString &dataDir)
    : m_modulePath(modulePath), m_address(address), m_dataDir(dataDir)
{
    // Loaded only on the first visit: the start says where it is looked for, for support.
    if (QFileInfo::exists(m_modulePath))
        Diagnostics::print(u"Task board module: " + m_modulePath);
    else
        Diagnostics::print(u"Task board module not found: " + m_modulePath);
}

TaskBoardLoader::~TaskBoardLoader() = default;

QString TaskBoardLoader::defaultPath()
{
    return modulePath(QStringLiteral("vorlane-taskboard"));
}

void TaskBoardLoader::attachTo(Navigator &navigator, const AccountStore &accounts)
{
    navigator.setTaskBoardFactory([this, &navigator, &accounts]() -> QWidget * {
        TaskBoardModule *board = module();
        if (!board)
            return nullptr;
        const QString employeeId = accounts.employeeId();
        return board->openScreen(employeeId, [&navigator](QWidget *screen) {
            if (navigator.currentScreen() == screen) // not a second click while it closes
                navigator.pop();
        });
    });
}

TaskBoardModule *TaskBoardLoader::module()
{
    if (m_module)
        return m_module.get();
    shareOpenGLContexts();
    // Never unloaded: the web engine cannot be unloaded from a running process.
    QLibrary library(m_modulePath);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const auto create = reinterpret_cast<CreateTaskBoardModule>(library.resolve(createTaskBoardModuleName));
    if (!create) {
        Diagnostics::print(u"Task board: cannot load " + m_modulePath + u": " + library.errorString());
        return nullptr;
    }
    m_module.reset(create(m_address, m_dataDir));
    if (m_proxySignIn)
        m_module->setProxySignIn(fillerFor(*m_proxySignIn));
    return m_module.get();
}
