/*
 * A splash widget that shows a centred spinner, then hands the window over to the navigator's
 * login, lock or calendar page. Either the first paint or an explicit start() call sets off the
 * choice, m_checkStarted lets it happen once, and SplashScreenState decides which page comes first
 * from the settings, accounts and session.
 */
#include "gui/splash/splashscreen.h"

#include "gui/navigation/navigator.h"
#include "gui/widgets/circularprogressindicator.h"
#include "signin/splashscreenstate.h"

#include <QGridLayout>
#include <QTimer>

SplashScreen::SplashScreen(SettingsStore &settings, const AccountStore &accounts, const Session &session,
                           Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_accounts(accounts), m_session(session), m_navigator(navigator)
{
    setObjectName(QStringLiteral("splashScreen"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new CircularProgressIndicator(this), 0, 0, Qt::AlignCenter);
}

void SplashScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Decide once the spinner has been drawn, so the window never sits blank.
    start();
}

void SplashScreen::start()
{
    if (m_checkStarted)
        return;
    m_checkStarted = true;
    // A zero-delay timer runs the check once control is back in the event loop, so the switch to
    // another page never happens inside paintEvent or inside the caller of start().
    QTimer::singleShot(0, this, &SplashScreen::checkInitialAppState);
}

void SplashScreen::checkInitialAppState()
{
    switch (SplashScreenState(m_settings, m_accounts, m_session).checkInitialAppState()) {
    case FirstScreen::Login:
        m_navigator.openLoginPage();
        break;
    case FirstScreen::Lock:
        m_navigator.openLockPage();
        break;
    case FirstScreen::Calendar:
        m_navigator.openCalendarPage();
        break;
    }
}
