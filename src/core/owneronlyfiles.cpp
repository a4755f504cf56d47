/*
 * Keeps the app's files private on Unix. A umask stops new files and folders from getting group or
 * other access. tighten strips such access from existing paths, which folderAndEntries or
 * fileAndCompanions list. Elsewhere nothing changes and tighten returns an empty list.
 */
#include "core/owneronlyfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace OwnerOnlyFiles {

namespace {
constexpr QFileDevice::Permissions ownerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions groupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
} // namespace

// Masking rwx for group and others turns the usual 0666 and 0777 into 0600 and 0700, for the whole
// process, leaving existing files as they are.
void restrictNewFiles()
{
#ifdef Q_OS_UNIX
    ::umask(S_IRWXG | S_IRWXO);
#endif
}

QStringList tighten(const QStringList &paths)
{
    QStringList changed;
#ifdef Q_OS_UNIX
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A link would hand the change to whatever it points at, maybe outside our folders.
        if (info.isSymLink() || !info.exists())
            continue;
        const QFileDevice::Permissions permissions = info.permissions();
        // Private paths are skipped, so the result lists only real changes; a failed
        // setPermissions is left out too.
        if (!(permissions & groupAndOthers))
            continue;
        // Keeping only the owner bits turns 0755 into 0700 and 0644 into 0600.
        if (QFile::setPermissions(path, permissions & ownerOnly))
            changed.append(path);
    }
#else
    Q_UNUSED(paths)
#endif
    return changed;
}

QStringList folderAndEntries(const QString &folder)
{
    const QDir dir(folder);
    QStringList paths{dir.absolutePath()};
    for (const QString &name : dir.entryList(everyEntry))
        paths.append(dir.filePath(name));
    return paths;
}

QStringList fileAndCompanions(const QString &file)
{
    const QFileInfo info(file);
    const QDir dir = info.dir();
    QStringList paths{info.absoluteFilePath()};
    // The '.' after the name means "app.log" brings "app.log.1" but not "app.logs".
    const QString prefix = info.fileName() + u'.';
    for (const QString &name : dir.entryList(everyEntry)) {
        if (name.startsWith(prefix))
            paths.append(dir.filePath(name));
    }
    return paths;
}

} // namespace OwnerOnlyFiles
