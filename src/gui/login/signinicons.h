#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The few line and filled icons of the sign-in screens, drawn in the colour asked for.
namespace SigninIcons {

enum class Kind { Clock, Lock, LockOutline, Eye, EyeOff, Badge, WifiOff };

QPixmap pixmap(Kind kind, const QColor &color, int size);
QIcon icon(Kind kind, const QColor &color, int size = 20);
// A picture from the resources (":/assets/logo.svg"), rendered at the given height.
QPixmap svg(const QString &path, int height);

} // namespace SigninIcons
