/*
 * Dims the parent window and centres a card widget on it. open() remembers the focus, sizes the
 * overlay and the card, shows them and puts the focus in the card. Event filters on the window and
 * the card re-place the card when the window resizes or the card's layout changes. Presses and
 * keys are accepted so none reaches the page beneath, Tab wraps among the card's controls, and
 * hideEvent hands the focus back.
 */
#include "gui/widgets/windowoverlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

WindowOverlay::WindowOverlay(QWidget *window, QColor dim, bool closesOnOutsideClick)
    : QWidget(window), m_dim(dim), m_closesOnOutsideClick(closesOnOutsideClick), m_card(new QWidget(this))
{
    m_card->setObjectName(QStringLiteral("overlayCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    window->installEventFilter(this);
    m_card->installEventFilter(this);
    hide();
}

void WindowOverlay::open()
{
    m_previousFocus = QApplication::focusWidget();
    setGeometry(parentWidget()->rect());
    placeCard();
    show();
    raise();
    // The page beneath must not take the keyboard while the card is up.
    if (m_initialFocus) {
        m_initialFocus->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Follows the focus chain from the card to its first visible control that takes Tab. Coming
    // back to the card means there is none, and the overlay itself takes the focus.
    QWidget *first = m_card->nextInFocusChain();
    while (first != m_card && (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisibleTo(m_card)))
        first = first->nextInFocusChain();
    if (first != m_card)
        first->setFocus(Qt::TabFocusReason);
    else
        setFocus();
}

void WindowOverlay::placeCard()
{
    // Leaves a 16 px margin on each side. An overlay 400 wide with a card maximum of 600 gives
    // 368.
    const int width = std::min(m_card->maximumWidth(), this->width() - 32);
    const int content = m_card->layout() && m_card->layout()->hasHeightForWidth()
                            ? m_card->layout()->heightForWidth(width)
                            : m_card->sizeHint().height();
    // A content height of 500 in an overlay 300 high is cut to 268, and the card is placed at y =
    // 16.
    const int height = std::min({content, m_card->maximumHeight(), this->height() - 32});
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void WindowOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_dim);
}

void WindowOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A press on the card's bare background also propagates here, because a plain QWidget ignores
    // presses; the geometry check keeps such a press from counting as outside.
    if (m_closesOnOutsideClick && !m_card->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

void WindowOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // Enter clicks only an enabled button inside the card. Escape dismisses only when outside
    // clicks close the overlay. Every other key is swallowed.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto *button = qobject_cast<QAbstractButton *>(focusWidget());
    if (enter && button && button->isEnabled() && m_card->isAncestorOf(button))
        button->click();
    else if (m_closesOnOutsideClick && event->key() == Qt::Key_Escape)
        emit dismissed();
}

void WindowOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only a previous focus that still exists and is visible gets it back.
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
}

bool WindowOverlay::focusNextPrevChild(bool next)
{
    // Tab cycles the card's own controls.
    QWidget *current = focusWidget();
    QWidget *candidate = current;
    // Steps along the chain in the Tab direction until it finds an enabled, visible control in the
    // card that takes Tab. If it comes full circle, the focus stays where it was.
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    } while (candidate != current &&
             (!m_card->isAncestorOf(candidate) || !(candidate->focusPolicy() & Qt::TabFocus) ||
              !candidate->isVisible() || !candidate->isEnabled()));
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool WindowOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // LayoutRequest on the card is handled only while the overlay is shown; open() places the card
    // itself before showing.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
    } else if (watched == m_card && event->type() == QEvent::LayoutRequest && isVisible()) {
        // The content grew or shrank (a message under a field, a box that appears).
        placeCard();
    }
    return QWidget::eventFilter(watched, event);
}
