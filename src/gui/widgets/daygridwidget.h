#pragma once

#include <QAccessible>
#include <QWidget>

// A month of day cells painted by one widget (one paintEvent over all cells, hit-testing for
// clicks and hover) instead of a child widget per cell. Seven columns of equal width; the
// keyboard moves a focus cell with the arrow keys and Enter or Space activates it; each cell
// is a child of the widget's accessibility interface, named by cellName(), so screen readers
// and tests can find the days. Subclasses say how many cells there are and paint each.
class DayGridWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int columns = 7;

    explicit DayGridWidget(QWidget *parent = nullptr);
    ~DayGridWidget() override;

    virtual int cellCount() const = 0;
    virtual bool isCellEnabled(int cell) const = 0;
    // Empty for a blank cell.
    virtual QString cellName(int cell) const = 0;

    QRectF cellRect(int cell) const;
    int cellAt(const QPointF &point) const;
    int focusCell() const { return m_focusCell; }
    void setFocusCell(int cell);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void cellActivated(int cell);

protected:
    virtual void paintCell(QPainter &painter, int cell, const QRectF &rect, bool hovered) const = 0;
    // The cell Tab brings the keyboard to (the selected day), or -1 for the last one it was on.
    virtual int selectedCell() const { return -1; }
    virtual int cellHeight() const { return 40; }
    virtual int cellMargin() const { return 2; }
    // Cells, names or sizes changed: repaint and tell the accessibility tree.
    void cellsChanged();

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    friend class DayGridAccessible;
    friend class DayCellAccessible;
    int rows() const { return (cellCount() + columns - 1) / columns; }
    void activate(int cell);
    QAccessibleInterface *cellInterface(int cell);

    int m_hoveredCell = -1;
    int m_focusCell = -1;
    QList<QAccessible::Id> m_cellIds;
};
