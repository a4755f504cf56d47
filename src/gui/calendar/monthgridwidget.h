#pragma once

#include "calendar/monthgrid.h"
#include "gui/widgets/daygridwidget.h"

class CalendarPageState;

// The calendar page's month: every day coloured by what it was, with its markers; a click
// selects the day.
class MonthGridWidget : public DayGridWidget
{
    Q_OBJECT

public:
    MonthGridWidget(CalendarPageState &state, QWidget *parent = nullptr);
    // Reads the page again: call after its data, month or selection changed.
    void refresh();

    int cellCount() const override { return m_layout.cellCount(); }
    bool isCellEnabled(int cell) const override { return m_layout.dayOfCell(cell).isValid(); }
    QString cellName(int cell) const override;

protected:
    int selectedCell() const override;
    void paintCell(QPainter &painter, int cell, const QRectF &rect, bool hovered) const override;

private:
    CalendarPageState &m_state;
    MonthLayout m_layout;
    QList<DayFacts> m_facts; // per cell; blank cells hold a default
    QList<DayCell> m_cells;
};
