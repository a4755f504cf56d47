/*
 * Centres one card in a modal overlay and keeps it centred as the overlay resizes or the card's
 * layout asks for a new size. Dismissal, by Escape through backRequested or by a press outside the
 * card, emits dismissed only when the overlay was built dismissable.
 */
#include "gui/widgets/cardoverlay.h"

#include <QLayout>
#include <QMouseEvent>

CardOverlay::CardOverlay(QWidget *window, QColor scrim, bool dismissable)
    : ModalOverlay(window, scrim), m_dismissable(dismissable), m_card(new QWidget(this))
{
    m_card->setObjectName(QStringLiteral("overlayCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->installEventFilter(this);
    connect(this, &ModalOverlay::backRequested, this, [this] {
        if (m_dismissable)
            emit dismissed();
    });
}

void CardOverlay::open()
{
    // The chosen focus widget goes to the base open(); when none was set, the first focusable
    // control gets tab focus instead.
    ModalOverlay::open(m_initialFocus);
    if (m_initialFocus)
        return;
    const QList<QWidget *> controls = focusableControls();
    if (!controls.isEmpty())
        controls.first()->setFocus(Qt::TabFocusReason);
}

void CardOverlay::placeCard()
{
    // 16 px are kept free on each side. Height is the content's wanted height, capped by the
    // card's maximum and by the overlay less 32; for example, content of 600 in a 500 px overlay
    // gives 468.
    const int width = std::min(m_card->maximumWidth(), this->width() - 32);
    const int content = m_card->layout() && m_card->layout()->hasHeightForWidth()
                            ? m_card->layout()->heightForWidth(width)
                            : m_card->sizeHint().height();
    const int height = std::min({content, m_card->maximumHeight(), this->height() - 32});
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void CardOverlay::mousePressEvent(QMouseEvent *event)
{
    ModalOverlay::mousePressEvent(event);
    // The base handler runs first; the press position is then tested against the card's geometry
    // in overlay coordinates.
    if (m_dismissable && !m_card->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

void CardOverlay::resizeEvent(QResizeEvent *event)
{
    ModalOverlay::resizeEvent(event);
    placeCard();
}

bool CardOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The content grew or shrank (a message under a field, a box that appears).
    if (watched == m_card && event->type() == QEvent::LayoutRequest && isVisible())
        placeCard();
    return ModalOverlay::eventFilter(watched, event);
}
