/*
 * Keeps the whole text in m_fullText and shows a copy cut to fit as the button's text, worked out
 * again on every resize. The size hints are measured from the whole text, so a layout offers the
 * full width first and may shrink the button to a few letters. setFullText sets the accessible
 * name and the text, then elide() picks what fits and sets a tooltip only when the text is cut.
 */
#include "gui/widgets/elidedtoolbutton.h"

#include <QFontMetrics>
#include <QResizeEvent>

ElidedToolButton::ElidedToolButton(QWidget *parent) : QToolButton(parent)
{
    // A tool button is fixed to its hint; this one may shrink below it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ElidedToolButton::setFullText(const QString &text)
{
    m_fullText = text;
    setAccessibleName(text);
    setText(text);
    updateGeometry();
    elide();
}

int ElidedToolButton::missingWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    // Zero while the whole text shows and positive while it is cut, so sizeHint adds the
    // difference back and always asks for the whole text's width.
    return metrics.horizontalAdvance(m_fullText) - metrics.horizontalAdvance(text());
}

QSize ElidedToolButton::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(missingWidth(), 0);
}

QSize ElidedToolButton::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int whole = metrics.horizontalAdvance(m_fullText);
    const int fewLetters = metrics.horizontalAdvance(m_fullText.left(3) + u'…');
    // Swaps the whole text's width in the hint for three letters and an ellipsis, or for the whole
    // text when that is narrower. Example: hint 120, whole 90, fewLetters 30 gives 60.
    return QSize(sizeHint().width() - whole + std::min(fewLetters, whole),
                 QToolButton::minimumSizeHint().height());
}

void ElidedToolButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    elide();
}

void ElidedToolButton::elide()
{
    // The room the text has: the button's width less what the whole text's hint adds around it.
    const QFontMetrics metrics = fontMetrics();
    const int hint = sizeHint().width();
    const int around = hint - metrics.horizontalAdvance(m_fullText);
    const QString shown =
        width() >= hint ? m_fullText : metrics.elidedText(m_fullText, Qt::ElideRight, width() - around);
    if (shown != text())
        setText(shown);
    // An empty tooltip removes it, so the whole text shows on hover only while it is cut.
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
