#pragma once

#include <QPixmap>
#include <QString>

namespace SvgPicture {

// A picture from the resources (":/assets/logo.svg"), rendered at the given height.
QPixmap pixmap(const QString &path, int height);
// Whether the resources hold the picture (another build may bring more).
bool exists(const QString &path);

} // namespace SvgPicture
