#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// A modal layer over the whole window, the base of every dialog: it darkens the page beneath
// and makes it inert (no click, key, focus or accessibility action reaches it), keeps the keyboard focus on
// its own controls (Tab and Shift+Tab cycle through them), lets Enter press the focused button, and hands the
// focus back to where it was when it goes. A dialog lays its card out on it in resizeEvent(). close() takes
// it away at once and deletes it. Layers opened on top of one another nest: the topmost one has the keyboard.
class ModalOverlay : public QWidget
{
    Q_OBJECT

public:
    // Without a scrim of its own: the theme's lighter one.
    explicit ModalOverlay(QWidget *window, QColor scrim = {});
    ~ModalOverlay() override;

    // Covers the window and shows. The focus goes to firstFocus, or, when none is given, to
    // the layer itself, so that a stray key press answers nothing until Tab reaches a button.
    void open(QWidget *firstFocus = nullptr);

signals:
    // Escape: the dialog decides what going back means.
    void backRequested();

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The controls Tab visits, in order.
    QList<QWidget *> focusableControls() const;

private:
    // A layer made but not open (or closed again) is no part of what lies beneath.
    static bool isClosedLayer(const QWidget *widget);
    bool isTopmost() const;
    bool belongsToLayerAbove(const QWidget *widget) const;
    void keepFocusInside(QWidget *old, QWidget *now);
    void release();

    QColor m_scrim;
    QPointer<QWidget> m_previousFocus;
    QList<QPointer<QWidget>> m_heldBeneath;
    bool m_open = false;
};
