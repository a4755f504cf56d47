#include "gui/widgets/materialicons.h"

#include "core/diagnostics.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRawFont>
#include <QSet>

namespace {
// Debian's fonts-material-design-icons-iconfont: the font, and the names of its icons with their
// code points. The glyphs are drawn straight from the TrueType file: asking the font database
// for the family would have fontconfig hand over the package's WOFF2 copy, decompressed at
// first use, which made the first screen about 10 ms slower.
const QString fontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString codepointFile =
    QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

// The package's table lines read: 	"lock": e897,
QHash<QString, char32_t> readCodepoints()
{
    QHash<QString, char32_t> codepoints;
    QFile file(codepointFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return codepoints;
    codepoints.reserve(2500);
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        const qsizetype nameEnd = line.indexOf("\":", 1);
        if (!line.startsWith('"') || nameEnd < 0)
            continue;
        bool isHex = false;
        const uint codepoint =
            line.mid(nameEnd + 2).trimmed().chopped(line.endsWith(',') ? 1 : 0).toUInt(&isHex, 16);
        if (isHex)
            codepoints.insert(QString::fromLatin1(line.mid(1, nameEnd - 1)), codepoint);
    }
    return codepoints;
}

struct IconFont
{
    QHash<QString, char32_t> codepoints;
    QRawFont font;
};

const IconFont &iconFont()
{
    static const IconFont loaded = [] {
        IconFont icons{readCodepoints(), QRawFont(fontFile, 24)};
        if (!icons.font.isValid() || icons.codepoints.isEmpty())
            Diagnostics::print(u"Icon font not found: " + fontFile + u" or " + codepointFile +
                               u" (install fonts-material-design-icons-iconfont)");
        return icons;
    }();
    return loaded;
}

// The icon's outline at the size asked for, centred in its square; empty for an unknown name.
QPainterPath outline(const QString &name, int size)
{
    const IconFont &icons = iconFont();
    if (!icons.font.isValid())
        return {};
    const auto found = icons.codepoints.constFind(name);
    if (found == icons.codepoints.cend()) {
        static QSet<QString> reported;
        if (!name.isEmpty() && !icons.codepoints.isEmpty() && !reported.contains(name)) {
            reported.insert(name);
            Diagnostics::print(u"Icon not found: " + name);
        }
        return {};
    }
    QRawFont font = icons.font;
    font.setPixelSize(size);
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&found.value(), 1));
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return {};
    // The icons are drawn on the font's em square, which spans ascent and descent.
    const qreal baseline = (size + font.ascent() - font.descent()) / 2;
    return font.pathForGlyph(glyphs.first()).translated(0, baseline);
}
} // namespace

namespace MaterialIcons {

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
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(name, size), color);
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
