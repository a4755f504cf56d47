/*
 * Renders an SVG from the compiled-in resources to a transparent pixmap of the requested logical
 * height. The width keeps the picture's aspect ratio, and the pixmap is drawn at the application's
 * device pixel ratio.
 */
#include "gui/widgets/svgpicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

// The resources are compiled into a static library: register them before first use.
static void initAssets()
{
    // The lambda initialises a static, so Q_INIT_RESOURCE runs only on the first call.
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(done);
}

namespace SvgPicture {

QPixmap pixmap(const QString &path, int height)
{
    initAssets();
    QSvgRenderer renderer(path);
    const QSizeF natural = renderer.defaultSize();
    // A picture 200×50 at height 40 gives a width of qRound(200 × 40 / 50) = 160.
    const QSize size(qRound(natural.width() * height / natural.height()), height);
    // Without a QApplication, the ratio is 1. At ratio 2, a 160×40 picture is drawn into 320×80
    // device pixels.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace SvgPicture
