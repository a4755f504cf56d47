/*
 * Builds a module's path: "/opt/app/bin" gives "/opt/app/lib/vorlane/name.so" once cleanPath folds
 * the "..".
 */
#include "core/modulepath.h"

#include <QCoreApplication>
#include <QDir>

QString modulePath(const QString &baseName)
{
#ifdef Q_OS_WIN
    const QString fileName = baseName + u".dll";
#else
    const QString fileName = baseName + u".so";
#endif
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../lib/vorlane/" + fileName);
}
