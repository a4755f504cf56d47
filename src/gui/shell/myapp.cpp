#include "gui/shell/myapp.h"

#include "gui/shell/navigator.h"
#include "gui/splash/splashscreen.h"
#include "signin/appservices.h"

#include <QVBoxLayout>

namespace {
constexpr QSize windowSize{1100, 760};
constexpr QSize smallestSize{820, 600};
} // namespace

MyApp::MyApp(AppServices &services, QWidget *parent)
    : QWidget(parent), m_navigator(new Navigator(services, this))
{
    setWindowTitle(QStringLiteral("Vorlane"));
    setObjectName(QStringLiteral("myApp"));
    resize(windowSize);
    setMinimumSize(smallestSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->push(new SplashScreen(services.settings, services.session, *m_navigator));
}
