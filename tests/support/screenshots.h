#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

// Saves what a widget looks like as NAME.png: into $VORLANE_SCREENSHOT_DIR when set (the
// screenshots script points it at docs/screens), else into a folder under the temporary
// folder. Pending layout passes are run first, so the picture shows the settled layout.
inline bool saveScreenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QString dir = qEnvironmentVariable("VORLANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("vorlane-screens"));
    return QDir().mkpath(dir) && widget.grab().save(QDir(dir).filePath(name));
}
