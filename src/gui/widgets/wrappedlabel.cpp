/*
 * A word-wrapped QLabel whose heightForWidth answers from six remembered widths, filled in turn.
 * They are all forgotten whenever anything in Shape has changed since the last call.
 */
#include "gui/widgets/wrappedlabel.h"

WrappedLabel::WrappedLabel(QWidget *parent) : WrappedLabel(QString(), parent) {}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

WrappedLabel::Shape WrappedLabel::shape() const
{
    return {text(),          font(),      contentsMargins(), margin(),  indent(),
            minimumHeight(), alignment(), textFormat(),      wordWrap()};
}

int WrappedLabel::heightForWidth(int width) const
{
    Shape now = shape();
    if (!(now == m_measured)) {
        m_measured = std::move(now);
        // Resets every slot to the sentinel width, which no real request uses.
        m_heights.fill({});
    }
    for (const Height &known : m_heights) {
        if (known.width == width)
            return known.height;
    }
    const int height = QLabel::heightForWidth(width);
    m_heights[m_next] = {width, height};
    // Round robin: a seventh distinct width overwrites the slot of the first one, since m_next
    // goes 5 → 0.
    m_next = (m_next + 1) % m_heights.size();
    return height;
}
