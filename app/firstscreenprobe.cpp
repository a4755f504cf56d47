#include "firstscreenprobe.h"

#include "core/diagnostics.h"
#include "gui/navigation/navigator.h"
#include "gui/splash/splashscreen.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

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
        // A screen covered by opaque children (the lock screen's background) gets no paint
        // itself: the first paint within it counts.
        m_screen = screen;
        screen->installEventFilter(this);
        for (QWidget *child : screen->findChildren<QWidget *>())
            child->installEventFilter(this);
    });
}

bool FirstScreenProbe::eventFilter(QObject * /*watched*/, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_screen && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] {
            if (m_screen)
                finish(m_screen);
        });
    }
    return false;
}

void FirstScreenProbe::finish(QWidget *screen)
{
    Diagnostics::print(u"first screen painted: " + screen->objectName());
    if (!m_pngPath.isEmpty() && !m_window.grab().save(m_pngPath))
        Diagnostics::print(u"could not save " + m_pngPath);
    // Not quit(): that asks the window to close first, and a window kept in the tray refuses.
    QApplication::exit(0);
}
