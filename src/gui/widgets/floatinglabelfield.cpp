/*
 * Paints a floating name and an optional leading icon over QLineEdit's own drawing. The widget's
 * height holds a strip of AppTheme::fieldLabelRoom above a 50-pixel box, and the text margins keep
 * typed text clear of the icon and of any trailing button. Whether the name rests inside the box
 * or sits on its top border follows focus and text, so focus changes and every text change
 * repaint.
 */
#include "gui/widgets/floatinglabelfield.h"

#include "gui/theme/apptheme.h"

#include <QPainter>

namespace {
constexpr int boxHeight = 50;
constexpr int edge = 12;
constexpr int iconSize = 20;
constexpr int floatingPixelSize = 12;
} // namespace

FloatingLabelField::FloatingLabelField(const QString &label, const QIcon &leadingIcon, QWidget *parent)
    : QLineEdit(parent), m_label(label), m_icon(leadingIcon)
{
    setAccessibleName(label);
    setFixedHeight(AppTheme::fieldLabelRoom + boxHeight);
    // With an icon the text starts after it and an 8-pixel gap: 12 + 20 + 8 = 40 pixels from the
    // left.
    setTextMargins(m_icon.isNull() ? edge : edge + iconSize + 8, 0, edge, 0);
    // Text set from code floats the name without focus, so every change repaints.
    connect(this, &QLineEdit::textChanged, this, [this] { update(); });
}

bool FloatingLabelField::isLabelFloating() const
{
    return hasFocus() || !text().isEmpty();
}

void FloatingLabelField::reserveTrailingRoom(int width)
{
    const QMargins margins = textMargins();
    // Keeps the left margin (the icon's room) and replaces the right one; a second call replaces
    // the width rather than adding to it.
    setTextMargins(margins.left(), 0, edge + width, 0);
}

QRect FloatingLabelField::boxRect() const
{
    return rect().adjusted(0, AppTheme::fieldLabelRoom, 0, 0);
}

void FloatingLabelField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const AppTheme &theme = AppTheme::current();
    const QRect box = boxRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_icon.isNull())
        m_icon.paint(&painter, QRect(edge, box.center().y() - iconSize / 2 + 1, iconSize, iconSize));

    QFont labelFont = font();
    if (!isLabelFloating()) {
        // At rest the name stands where the text will start.
        painter.setFont(labelFont);
        painter.setPen(theme.onSurfaceVariant);
        // Starting at the caret's x lines the resting name up with where typed text begins,
        // whatever the margins.
        const QRect at(cursorRect().left() + 1, box.top(), box.width(), box.height());
        painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, m_label);
        return;
    }
    labelFont.setPixelSize(floatingPixelSize);
    painter.setFont(labelFont);
    const QFontMetrics metrics(labelFont);
    // Centred on the box's top edge: half the name's height above it, half below.
    const QRect text(edge, box.top() - metrics.height() / 2, metrics.horizontalAdvance(m_label),
                     metrics.height());
    // A gap in the border behind the name.
    painter.fillRect(text.adjusted(-4, metrics.height() / 2 - 2, 4, -(metrics.height() / 2 - 2)),
                     AppTheme::current().card);
    painter.setPen(hasFocus() ? theme.primary : theme.onSurfaceVariant);
    painter.drawText(text, Qt::AlignCenter, m_label);
}

void FloatingLabelField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Floating depends on focus, so the name must move when the focus changes.
    update();
}

void FloatingLabelField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}
