#include "firstscreenprobe.h"

#include "core/diagnostics.h"
#include "gui/navigation/navigator.h"
#include "gui/splash/splashscreen.h"
#include "gui/widgets/afterfirstpaint.h"
#include "gui/widgets/circularprogressindicator.h"

#include <QApplication>
#include <algorithm>
#include <QTimer>

namespace {
// A screen whose content a progress indicator still stands in for is not yet the screen as used.
bool showsProgress(const QWidget &screen)
{
    const QList<CircularProgressIndicator *> spinners = screen.findChildren<CircularProgressIndicator *>();
    return std::any_of(spinners.cbegin(), spinners.cend(),
                       [](const CircularProgressIndicator *spinner) { return spinner->isVisible(); });
}
} // namespace

FirstScreenProbe::FirstScreenProbe(Navigator &navigator, QWidget &window, QString pngPath)
    : QObject(&navigator), m_window(window), m_pngPath(std::move(pngPath))
{
    connect(&navigator, &Navigator::screenChanged, this, [this](QWidget *screen) {
        if (qobject_cast<SplashScreen *>(screen))
            return;
        // A window started out of sight may never paint it.
        if (!m_window.isVisible() || m_window.isMinimized()) {
            Diagnostics::print(u"first screen opened out of sight: " + screen->objectName() + u" (window " +
                               (m_window.isVisible() ? u"minimized" : u"hidden") + u')');
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
            return;
        }
        // A screen replaced before its first paint (the lock screen by the calendar page) never
        // finishes: the first one painted does.
        AfterFirstPaint::run(
            *screen, [this, screen] { finish(screen); }, [screen] { return !showsProgress(*screen); });
    });
}

void FirstScreenProbe::finish(QWidget *screen)
{
    Diagnostics::print(u"first screen painted: " + screen->objectName());
    if (!m_pngPath.isEmpty() && !m_window.grab().save(m_pngPath))
        Diagnostics::print(u"could not save " + m_pngPath);
    // Not quit(): that asks the window to close first, and a window kept in the tray refuses.
    QApplication::exit(0);
}
