#pragma once

#include <QString>
#include <QStringList>

// The settings, the local table and the log hold names, a password hash, a session token and
// every tap: no other user of the computer may read them. Per-user folders on Windows are the
// user's alone already, so there these do nothing.
namespace OwnerOnlyFiles {

// Every file and folder the process creates from now on is the user's alone (0600, 0700),
// whoever creates it (Qt, SQLite, the web engine). First thing in main(), before any thread.
void restrictNewFiles();

// Takes the group's and everyone's access away from each path that has some, leaving links
// alone; gives the paths that changed.
QStringList tighten(const QStringList &paths);

// The folder and everything directly in it.
QStringList folderAndEntries(const QString &folder);
// The file and the files beside it that carry its name with something after it (its lock,
// a copy set aside).
QStringList fileAndCompanions(const QString &file);

} // namespace OwnerOnlyFiles
