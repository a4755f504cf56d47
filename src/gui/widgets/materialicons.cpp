#include "gui/widgets/materialicons.h"

#include "core/diagnostics.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRawFont>
#include <optional>

namespace {
// Debian's fonts-material-design-icons-iconfont: the font, and the names of its icons with their
// code points. The glyphs are drawn straight from the TrueType file: asking the font database
// for the family would have fontconfig hand over the package's WOFF2 copy, decompressed at
// first use, which made the first screen about 10 ms slower.
const QString fontPath =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString codepointPath =
    QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

// Mapped rather than read: a screen's icons touch a few pages of the 340 KB font and of the
// 50 KB table, and reading them whole cost the start a copy of both.
QByteArray mapped(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    return data ? QByteArray::fromRawData(reinterpret_cast<const char *>(data), size) : file.readAll();
}

struct IconFont
{
    IconFont()
    {
        table = mapped(tableFile);
        font.loadFromData(mapped(fontFile), 24, QFont::PreferDefaultHinting);
        if (!font.isValid() || table.isEmpty())
            Diagnostics::print(u"Icon font not found: " + fontPath + u" or " + codepointPath +
                               u" (install fonts-material-design-icons-iconfont)");
    }
    // Declared first, closed last: the font and the table read from their mappings.
    QFile fontFile{fontPath};
    QFile tableFile{codepointPath};
    QByteArray table; // the package's name table, whose lines read: 	"lock": e897,
    QRawFont font;
    QHash<QString, std::optional<char32_t>> found;
};

IconFont &iconFont()
{
    static IconFont loaded;
    return loaded;
}

// Looked up in the table when first asked for: a screen uses a few dozen of its 2,000 names.
std::optional<char32_t> codepoint(const QString &name)
{
    IconFont &icons = iconFont();
    if (const auto known = icons.found.constFind(name); known != icons.found.cend())
        return *known;
    std::optional<char32_t> result;
    const qsizetype at = icons.table.indexOf(QByteArray('"' + name.toLatin1() + "\":"));
    if (!name.isEmpty() && at >= 0) {
        const qsizetype start = at + name.size() + 3;
        const qsizetype end = icons.table.indexOf(',', start);
        bool isHex = false;
        const uint value = icons.table.mid(start, end < 0 ? -1 : end - start).trimmed().toUInt(&isHex, 16);
        if (isHex)
            result = value;
    }
    if (!result && !name.isEmpty() && !icons.table.isEmpty())
        Diagnostics::print(u"Icon not found: " + name);
    icons.found.insert(name, result);
    return result;
}

// The icon's outline at the size asked for, centred in its square; empty for an unknown name.
QPainterPath outline(const QString &name, int size)
{
    const std::optional<char32_t> found = codepoint(name);
    if (!found || !iconFont().font.isValid())
        return {};
    QRawFont font = iconFont().font;
    font.setPixelSize(size);
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&*found, 1));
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
    // No name, no icon: nor the icon font loaded for it.
    if (name.isEmpty()) {
        clear();
        return;
    }
    setPixmap(MaterialIcons::pixmap(name, color, m_size));
}
