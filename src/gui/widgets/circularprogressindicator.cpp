/*
 * Draws a fixed-size spinner: a round-capped 270° arc whose start angle follows an endless
 * animation from 0 to 360 every 1.1 s. The animation runs only while the widget is shown, and each
 * value change schedules a repaint.
 */
#include "gui/widgets/circularprogressindicator.h"

#include "gui/theme/apptheme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int turnMs = 1100;
constexpr int arcSpanDegrees = 270;
} // namespace

CircularProgressIndicator::CircularProgressIndicator(QWidget *parent, int diameter)
    : QWidget(parent), m_diameter(diameter), m_color(AppTheme::current().primary),
      m_rotation(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(turnMs);
    // A loop count of -1 repeats the animation without end.
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void CircularProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CircularProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is a tenth of the diameter, at least 2 px. The bounds are inset by a whole
    // stroke, so the pen and its round caps stay inside the widget.
    const qreal stroke = std::max(2.0, m_diameter / 10.0);
    QPen pen(m_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF bounds = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // QPainter arc angles are in sixteenths of a degree, and negating the value turns the arc
    // clockwise.
    const int start = -static_cast<int>(m_rotation->currentValue().toDouble() * 16);
    painter.drawArc(bounds, start, arcSpanDegrees * 16);
}

void CircularProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_rotation->start();
}

void CircularProgressIndicator::hideEvent(QHideEvent *event)
{
    m_rotation->stop();
    QWidget::hideEvent(event);
}
