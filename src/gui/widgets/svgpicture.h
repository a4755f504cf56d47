#pragma once

#include <QPixmap>
#include <QString>

namespace SvgPicture {

// A picture from the resources (":/assets/logo.svg"), rendered at the given height.
QPixmap pixmap(const QString &path, int height);

} // namespace SvgPicture
