#pragma once

#include <QString>

// Where a module of the program lies: lib/vorlane/ beside the program's folder, the same from
// app/ in the build and bin/ installed, so the program can be installed under any prefix.
// baseName without its suffix, e.g. "vorlane-network".
QString modulePath(const QString &baseName);
