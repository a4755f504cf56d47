#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

// Saves a picture as NAME.png: into $VORLANE_SCREENSHOT_DIR when set (the screenshots script
// points it at docs/screens), else into a folder under the temporary folder.
inline bool saveScreenshot(const QPixmap &picture, const QString &name)
{
    QString dir = qEnvironmentVariable("VORLANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("vorlane-screens"));
    return QDir().mkpath(dir) && picture.save(QDir(dir).filePath(name));
}

// Saves what a widget looks like as NAME.png. Pending layout passes are run first, so the
// picture shows the settled layout.
inline bool saveScreenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return saveScreenshot(widget.grab(), name);
}

// Saves a part of the whole screen (with other programs' windows: a tray, a notification), for
// tests on a real display.
inline bool saveScreenArea(const QRect &area, const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen &&
           saveScreenshot(screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()), name);
}
