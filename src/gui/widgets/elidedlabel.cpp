/*
 * Draws the label's text itself, cut with an ellipsis at the contents width, while text() keeps
 * the whole string; only the painting shortens it.
 */
#include "gui/widgets/elidedlabel.h"

#include <QPainter>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Ignored horizontally: the layout may give the label any width, so a long text never widens
    // its parent.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The width of a short sample with an ellipsis, so the label never shrinks to nothing.
    return {fontMetrics().horizontalAdvance(QStringLiteral("Go…")), sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, shownText());
}
