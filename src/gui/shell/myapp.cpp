/*
 * The application window: it sizes and centres itself on its screen, shows the Navigator on the
 * splash screen, hooks up the proxy sign-in prompt and reports missing configuration in a message
 * bar.
 */
#include "gui/shell/myapp.h"

#include "core/appconfig.h"
#include "core/httpclient.h"
#include "core/statuscolors.h"
#include "gui/proxy/proxysignindialog.h"
#include "gui/shell/navigator.h"
#include "gui/splash/splashscreen.h"
#include "signin/appservices.h"

#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr QSize preferredSize{1100, 760};
// Room for the window frame and the task bar's neighbours around the first size.
constexpr QSize frameAllowance{24, 64};
// Milliseconds the missing-configuration bar stays up.
constexpr int missingConfigNoticeMs = 12000;
} // namespace

MyApp::MyApp(AppServices &services, QWidget *parent)
    : QWidget(parent), m_navigator(new Navigator(services, this))
{
    setWindowTitle(QStringLiteral("Vorlane"));
    setObjectName(QStringLiteral("myApp"));
    setMinimumSize(smallestSize);
    // Without a screen, the window takes the preferred size uncentred.
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        resize(firstSize(available.size()));
        // Centres the already-resized window on the screen's free area.
        move(available.center() - rect().center());
    } else {
        resize(preferredSize);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->push(new SplashScreen(services.settings, services.session, *m_navigator));
    ProxySignInDialog::showOnRequest(services.http.proxySignIn(), this);
    if (const QStringList missing = services.config.missingKeys(); !missing.isEmpty())
        m_navigator->showMessage(u"Configuration incomplete: " + services.config.missingNotice(missing) +
                                     u" Until then, features that need the missing values will not work.",
                                 QColor::fromRgba(StatusColors::partialSuccess), missingConfigNoticeMs);
}

QSize MyApp::firstSize(const QSize &available)
{
    // Caps at 1100x760, then at the free area less 24x64, then raises to smallestSize. E.g.
    // 1920x1040 free gives 1100x760.
    return preferredSize.boundedTo(available - frameAllowance).expandedTo(smallestSize);
}
