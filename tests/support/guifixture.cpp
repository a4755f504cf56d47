/*
 * Builds and tears down the app's window over the reference server for GUI tests. open makes the
 * clock before the services and the window, and close undoes them in reverse, so close assumes
 * open ran.
 */
#include "guifixture.h"

#include "navigatorwindow.h"
#include "screenshots.h"
#include "signin/signinkeys.h"
#include "testtheme.h"

#include <QApplication>
#include <QTest>

bool GuiFixture::startServer(const QStringList &serverOptions)
{
    applyTestTheme();
    return server.start(serverOptions);
}

bool GuiFixture::open(const QDateTime &now, QSize size, const std::function<void(TestServices &)> &adjust,
                      const QProcessEnvironment &environment)
{
    server.reset();
    // Made before the services and the window, since it installs itself as the process clock when
    // created.
    clock = std::make_unique<ManualClock>(now);
    env = std::make_unique<TestServices>(server.baseUrl(), environment);
    if (adjust)
        adjust(*env);
    navigator = showNavigatorWindow(window, env->app(), size);
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    // Keys need the window active; a display without a window manager may never say so.
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get(), 2000);
    return true;
}

void GuiFixture::close()
{
    // The window goes first. close then waits up to 10 s for the services' background work to
    // drain before destroying them.
    window.reset();
    navigator = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(env->background.count() == 0, 10000);
    env.reset();
    clock.reset();
}

bool GuiFixture::save(const QString &name) const
{
    return saveScreenshot(*window, name);
}

void GuiFixture::storeEmployee(const QString &id, const QString &username, const QString &firstName,
                               const QString &lastName)
{
    SettingsStore &settings = *env->settings;
    settings.writeString(SettingsKeys::employeeId, id);
    // An empty user name leaves any stored one untouched.
    if (!username.isEmpty())
        settings.writeString(SettingsKeys::username, username);
    settings.writeString(SettingsKeys::firstName, firstName);
    settings.writeString(SettingsKeys::lastName, lastName);
}
