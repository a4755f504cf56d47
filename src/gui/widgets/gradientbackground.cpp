/*
 * Fills the widget with the card colour, then lays over it a vertical gradient from the primary
 * colour at 5 % opacity at the top to the card colour at the bottom.
 */
#include "gui/widgets/gradientbackground.h"

#include "gui/theme/apptheme.h"

#include <QLinearGradient>
#include <QPainter>

void GradientBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor top = AppTheme::current().primary;
    top.setAlpha(qRound(255 * 0.05));
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, AppTheme::current().card);
    // An opaque base first, since the gradient's top is mostly transparent.
    painter.fillRect(rect(), AppTheme::current().card);
    painter.fillRect(rect(), gradient);
}
