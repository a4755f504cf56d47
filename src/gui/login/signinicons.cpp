/*
 * Paints the sign-in icons with QPainter on a transparent square pixmap. Each shape is given in
 * fractions of the side, so the same drawing scales to any size. Each pixmap is allocated at the
 * screen's device pixel ratio. svg renders a resource picture at a chosen height, keeping its
 * aspect ratio, and registers the compiled-in resources once, before the first render.
 */
#include "gui/login/signinicons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

// The resources are compiled into a static library: register them before first use.
static void initAssets()
{
    // A function-local static is initialised only once, so Q_INIT_RESOURCE runs a single time
    // however often svg is called.
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(done);
}

namespace SigninIcons {
namespace {
void drawEye(QPainter &p, double s)
{
    QPainterPath eye;
    eye.moveTo(0.08 * s, 0.5 * s);
    eye.quadTo(0.5 * s, 0.08 * s, 0.92 * s, 0.5 * s);
    eye.quadTo(0.5 * s, 0.92 * s, 0.08 * s, 0.5 * s);
    p.drawPath(eye);
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.13 * s, 0.13 * s);
}

// The shackle is the upper half of an ellipse, since Qt gives angles in sixteenths of a degree.
// The body is filled only when filled is true. The keyhole is white on a filled lock and coloured
// on an outline lock.
void drawLock(QPainter &p, double s, bool filled, const QColor &color)
{
    p.drawArc(QRectF(0.3 * s, 0.1 * s, 0.4 * s, 0.5 * s), 0, 180 * 16);
    p.drawLine(QPointF(0.3 * s, 0.35 * s), QPointF(0.3 * s, 0.45 * s));
    p.drawLine(QPointF(0.7 * s, 0.35 * s), QPointF(0.7 * s, 0.45 * s));
    const QRectF body(0.2 * s, 0.45 * s, 0.6 * s, 0.45 * s);
    if (filled)
        p.setBrush(color);
    p.drawRoundedRect(body, 0.06 * s, 0.06 * s);
    p.setBrush(filled ? QColor(Qt::white) : color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0.5 * s, 0.66 * s), 0.05 * s, 0.05 * s);
}
} // namespace

QPixmap pixmap(Kind kind, const QColor &color, int size)
{
    // qApp is null before the application object exists, and then the ratio falls back to 1.0. At
    // a ratio of 2, a 20 px icon takes 40×40 device pixels but stays 20 px in layout.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap image(QSize(size, size) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The stroke is 8% of the side but never thinner than 1.5 px, e.g. 20 px gives 1.6 and 16 px
    // gives 1.5.
    QPen pen(color, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Kind::Clock:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(0.06 * s, 0.06 * s, 0.88 * s, 0.88 * s));
        // The hands are white on the filled disc, so they show whatever the colour asked for.
        p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.5 * s, 0.5 * s), QPointF(0.5 * s, 0.24 * s));
        p.drawLine(QPointF(0.5 * s, 0.5 * s), QPointF(0.68 * s, 0.62 * s));
        break;
    case Kind::Lock:
        drawLock(p, s, true, color);
        break;
    case Kind::LockOutline:
        drawLock(p, s, false, color);
        break;
    case Kind::Eye:
        drawEye(p, s);
        break;
    case Kind::EyeOff:
        drawEye(p, s);
        p.drawLine(QPointF(0.15 * s, 0.15 * s), QPointF(0.85 * s, 0.85 * s));
        break;
    case Kind::Badge:
        p.drawRoundedRect(QRectF(0.1 * s, 0.22 * s, 0.8 * s, 0.6 * s), 0.08 * s, 0.08 * s);
        p.drawEllipse(QPointF(0.34 * s, 0.47 * s), 0.09 * s, 0.09 * s);
        p.drawLine(QPointF(0.55 * s, 0.42 * s), QPointF(0.76 * s, 0.42 * s));
        p.drawLine(QPointF(0.55 * s, 0.6 * s), QPointF(0.72 * s, 0.6 * s));
        p.drawLine(QPointF(0.22 * s, 0.68 * s), QPointF(0.46 * s, 0.68 * s));
        break;
    case Kind::WifiOff:
        // Three arcs with a shared centre, each a 90° sweep starting at 45°, i.e. the upper
        // quarter. A diagonal slash is then drawn across them.
        for (const double r : {0.42, 0.28, 0.14})
            p.drawArc(QRectF((0.5 - r) * s, (0.78 - r) * s, 2 * r * s, 2 * r * s), 45 * 16, 90 * 16);
        p.drawLine(QPointF(0.15 * s, 0.12 * s), QPointF(0.85 * s, 0.88 * s));
        break;
    }
    return image;
}

QIcon icon(Kind kind, const QColor &color, int size)
{
    return QIcon(pixmap(kind, color, size));
}

QPixmap svg(const QString &path, int height)
{
    initAssets();
    QSvgRenderer renderer(path);
    const QSizeF natural = renderer.defaultSize();
    // The width follows the aspect ratio, e.g. a 200×50 picture at height 40 becomes 160×40.
    const QSize size(qRound(natural.width() * height / natural.height()), height);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace SigninIcons
