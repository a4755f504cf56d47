#include "gui/widgets/windowoverlay.h"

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
    hide();
}

void WindowOverlay::open()
{
    setGeometry(parentWidget()->rect());
    placeCard();
    show();
    raise();
    // The page beneath must not take the keyboard while the card is up.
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
    const int width = std::min(m_card->maximumWidth(), this->width() - 32);
    const int height = m_card->layout() && m_card->layout()->hasHeightForWidth()
                           ? m_card->layout()->heightForWidth(width)
                           : m_card->sizeHint().height();
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void WindowOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_dim);
}

void WindowOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_closesOnOutsideClick && !m_card->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

void WindowOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (m_closesOnOutsideClick && event->key() == Qt::Key_Escape)
        emit dismissed();
}

bool WindowOverlay::focusNextPrevChild(bool next)
{
    // Tab cycles the card's own controls.
    QWidget *current = focusWidget();
    QWidget *candidate = current;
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
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
    }
    return QWidget::eventFilter(watched, event);
}
