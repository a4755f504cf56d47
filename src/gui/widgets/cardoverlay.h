#pragma once

#include "gui/widgets/modaloverlay.h"

#include <QPointer>

// A modal layer with one card in its middle. The card follows its content's height, up to its
// maximum size and the window's. A dismissable one also goes on a click outside the card or on
// Escape (dismissed()); the dialog decides what that means.
class CardOverlay : public ModalOverlay
{
    Q_OBJECT

public:
    CardOverlay(QWidget *window, QColor scrim, bool dismissable);
    QWidget *card() const { return m_card; }
    // Where the focus goes on open(); by default the card's first control.
    void setInitialFocus(QWidget *widget) { m_initialFocus = widget; }
    void open();

signals:
    void dismissed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCard();

    bool m_dismissable;
    QWidget *m_card;
    QPointer<QWidget> m_initialFocus;
};
