#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Starting Vorlane when the user signs in to the computer: one file per platform behind these
// functions (Linux: the XDG autostart entry; Windows: the per-user Run value of the registry).
namespace Autostart {

// The option that starts the app in the tray (or minimized where there is no tray).
inline const QString minimizedOption = QStringLiteral("--minimized");

// What the computer starts: the program with its arguments (--minimized and the files this
// process was started with).
struct Command
{
    QString program;
    QStringList arguments;
};

// Whether the computer starts Vorlane at sign-in.
bool isEnabled();
// Each gives what went wrong, or nothing when the computer now does as asked.
std::optional<QString> enable(const Command &command);
std::optional<QString> disable();
// Where the entry lives (a file, a registry value), for messages and the README.
QString location();

} // namespace Autostart
