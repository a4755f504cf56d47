#pragma once

#include "devserver.h"
#include "gui/navigation/navigator.h"
#include "manualclock.h"
#include "testservices.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

// The app's window over the reference server for a GUI test: the server, a clock set by hand,
// the services (shortened timings), a shown window with the navigator, and the look-ups and
// pictures a test takes of it.
class GuiFixture
{
public:
    // Once per test program: the app's theme, and the reference server with these options.
    bool startServer(const QStringList &serverOptions = {});
    // Before each test: a fresh server state, the clock at `now`, services over the server
    // (`environment` adds to the configuration, `adjust` may change them before the window
    // exists) and the window, shown and exposed; it is asked to become active.
    bool open(const QDateTime &now, QSize size, const std::function<void(TestServices &)> &adjust = {},
              const QProcessEnvironment &environment = {});
    // After each test, once the work it started is done.
    void close();

    template <typename T = QWidget> T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    // Saves the window's picture as NAME.png (see saveScreenshot).
    bool save(const QString &name) const;
    // The employee known in the settings, without a session (an empty user name is left out).
    void storeEmployee(const QString &id, const QString &username, const QString &firstName,
                       const QString &lastName);

    DevServer server;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<TestServices> env;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};
