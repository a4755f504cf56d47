#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Saves what a widget looks like as NAME.png: into $VORLANE_SCREENSHOT_DIR when set (the
// screenshots script points it at docs/screens), else into a folder under the temporary
// folder. Pending layout passes are run first, so the picture shows the settled layout.
inline QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("VORLANE_SCREENSHOT_DIR");
    return dir.isEmpty() ? QDir::temp().filePath(QStringLiteral("vorlane-screens")) : dir;
}

inline bool saveScreenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString dir = screenshotDir();
    return QDir().mkpath(dir) && widget.grab().save(QDir(dir).filePath(name));
}

// Saves a part of the whole screen (with other programs' windows: a tray, a notification), for
// tests on a real display.
inline bool saveScreenArea(const QRect &area, const QString &name)
{
    const QString dir = screenshotDir();
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && QDir().mkpath(dir) &&
           screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
               .save(QDir(dir).filePath(name));
}
