#include "gui/widgets/materialicons.h"

#include "core/diagnostics.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>

namespace {
// Debian's fonts-material-design-icons-iconfont.
const QString fontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

QString &family()
{
    static QString name;
    return name;
}
} // namespace

namespace MaterialIcons {

bool loadFont()
{
    if (!family().isEmpty())
        return true;
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        Diagnostics::print(u"Icon font not found: " + fontFile +
                           u" (install fonts-material-design-icons-iconfont)");
        return false;
    }
    family() = families.first();
    return true;
}

QFont font(int pixelSize)
{
    loadFont();
    QFont result(family());
    result.setPixelSize(pixelSize);
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

QPixmap pixmap(const QString &name, const QColor &color, int size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Grids draw the same few icons many times a second.
    const QString key = QStringLiteral("icon:%1:%2:%3:%4").arg(name).arg(color.rgba()).arg(size).arg(ratio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap image(QSize(size, size) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(size));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
    painter.end();
    QPixmapCache::insert(key, image);
    return image;
}

QIcon icon(const QString &name, const QColor &color, int size)
{
    return QIcon(pixmap(name, color, size));
}

} // namespace MaterialIcons

IconLabel::IconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
    : QLabel(parent), m_size(size)
{
    setFixedSize(size, size);
    setIcon(name, color);
}

void IconLabel::setIcon(const QString &name, const QColor &color)
{
    setPixmap(MaterialIcons::pixmap(name, color, m_size));
}
