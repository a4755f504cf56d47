#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// A dimmed layer over the whole window with a card in its middle: clicks never reach the page
// beneath, Tab stays among the card's controls and Enter presses the focused button. A click
// outside the card may close it. The card follows its content's height, up to its maximum
// height and the window's; when the overlay hides, the focus goes back where it was.
class WindowOverlay : public QWidget
{
    Q_OBJECT

public:
    WindowOverlay(QWidget *window, QColor dim, bool closesOnOutsideClick);
    QWidget *card() const { return m_card; }
    // Where the focus goes on open(); by default the card's first control.
    void setInitialFocus(QWidget *widget) { m_initialFocus = widget; }
    // Shows it over the window and gives the card the focus.
    void open();

signals:
    // Closed by a click outside or Escape (only when closesOnOutsideClick).
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeCard();

    QColor m_dim;
    bool m_closesOnOutsideClick;
    QWidget *m_card;
    QPointer<QWidget> m_initialFocus;
    QPointer<QWidget> m_previousFocus;
};
