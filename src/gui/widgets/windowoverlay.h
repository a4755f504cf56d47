#pragma once

#include <QColor>
#include <QWidget>

// A dimmed layer over the whole window with a card in its middle: clicks never reach the page
// beneath, and Tab stays among the card's controls. A click outside the card may close it.
class WindowOverlay : public QWidget
{
    Q_OBJECT

public:
    WindowOverlay(QWidget *window, QColor dim, bool closesOnOutsideClick);
    QWidget *card() const { return m_card; }
    // Shows it over the window and gives the first control of the card the focus.
    void open();

signals:
    // Closed by a click outside or Escape (only when closesOnOutsideClick).
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeCard();

    QColor m_dim;
    bool m_closesOnOutsideClick;
    QWidget *m_card;
};
