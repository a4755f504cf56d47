#pragma once

#include <QColor>
#include <QWidget>

// A diamond touching the middle of each side, over a soft shadow.
class DiamondMarker : public QWidget
{
    Q_OBJECT

public:
    // The diamond's side, and the room around it for its blurred shadow.
    static constexpr int side = 10;
    static constexpr int shadowRoom = 3;

    DiamondMarker(const QColor &color, QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    // The diamond's corners for a canvas of that size.
    static QPolygonF diamond(const QSizeF &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

// "Calendar Guide": what the day colours of the month grid mean.
class CalendarColorLegend : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarColorLegend(QWidget *parent = nullptr);
};
