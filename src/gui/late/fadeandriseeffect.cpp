/*
 * Paints the source widget's pixmap faded and shifted down, both driven by one progress value from
 * 0 to 1. setProgress stores that value, recomputes the bounding rect so the lowered copy is not
 * clipped, and schedules a repaint. Opacity and offset each pass the same progress through their
 * own fixed easing curve.
 */
#include "gui/late/fadeandriseeffect.h"

#include <QEasingCurve>
#include <QPainter>

namespace {
// The usual ease-in and ease-out: cubic Béziers through (x1, y1) and (x2, y2).
QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The single segment ends at (1, 1), so each curve maps progress 0 to 0 and progress 1 to 1.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

const QEasingCurve &easeIn()
{
    static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
    return curve;
}

const QEasingCurve &easeOut()
{
    static const QEasingCurve curve = bezier(0, 0, 0.58, 1);
    return curve;
}
} // namespace

void FadeAndRiseEffect::setProgress(qreal progress)
{
    m_progress = progress;
    updateBoundingRect();
    update();
}

qreal FadeAndRiseEffect::offsetFor(qreal height) const
{
    // At progress 0 the eased value is 0, so a 100 px tall source is drawn 15 px lower. At
    // progress 1 the offset is 0.
    return riseFraction * height * (1 - easeOut().valueForProgress(m_progress));
}

QRectF FadeAndRiseEffect::boundingRectFor(const QRectF &sourceRect) const
{
    // The union covers both the resting area and the lowered picture, so neither is cut off while
    // the widget rises.
    return sourceRect.united(sourceRect.translated(0, offsetFor(sourceRect.height())));
}

void FadeAndRiseEffect::draw(QPainter *painter)
{
    QPoint origin;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin);
    painter->save();
    painter->setOpacity(easeIn().valueForProgress(m_progress));
    painter->drawPixmap(QPointF(origin) + QPointF(0, offsetFor(sourceBoundingRect().height())), picture);
    painter->restore();
}
