#pragma once

#include "gui/widgets/daygridwidget.h"
#include "leave/customdatepickerstate.h"

// The date picker's month as one painted widget: round cells, the neighbouring months' days in
// grey and never pickable, days out of range greyed, today ringed, the selection filled.
class DatePickerGrid : public DayGridWidget
{
    Q_OBJECT

public:
    DatePickerGrid(CustomDatePickerState &state, QWidget *parent = nullptr);
    // Reads the picker again: call after its month or selection changed.
    void refresh();
    // The cell of a day, or -1 when the month shown has none.
    int cellOf(QDate day) const;

    int cellCount() const override { return static_cast<int>(m_days.size()); }
    bool isCellEnabled(int cell) const override { return m_looks.value(cell).tappable; }
    QString cellName(int cell) const override;

signals:
    void dayPicked(QDate day);

protected:
    // The arrow keys move the selection itself, as a click would.
    void keyPressEvent(QKeyEvent *event) override;
    void paintCell(QPainter &painter, int cell, const QRectF &rect, bool hovered) const override;

private:
    CustomDatePickerState &m_state;
    QList<PickerDay> m_days;
    QList<PickerDayLook> m_looks;
};
