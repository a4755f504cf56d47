#pragma once

#include "gui/widgets/cardoverlay.h"
#include "leave/customdatepickerstate.h"

#include <QDateTime>

class DatePickerGrid;
class QLabel;

// The month-grid date picker: one month at a time, free navigation, only days of the shown month
// within the range can be picked. "OK" hands back the selection, "Cancel" (or Escape) nothing;
// a click outside does not close it.
class CustomDatePickerDialog : public CardOverlay
{
    Q_OBJECT

public:
    CustomDatePickerDialog(const QDateTime &initialDate, const QDateTime &firstDate,
                           const QDateTime &lastDate, const QString &title, QWidget *window);
    const CustomDatePickerState &state() const { return m_state; }

signals:
    // "OK": the selection, or initialDate unchanged when no day was picked.
    void datePicked(const QDateTime &date);

private:
    QWidget *buildHeader(const QString &title);
    QWidget *buildMonthBar();
    QWidget *buildWeekDays();
    QWidget *buildButtons();
    void redraw();

    CustomDatePickerState m_state;
    QLabel *m_selection = nullptr;
    QLabel *m_month = nullptr;
    DatePickerGrid *m_grid = nullptr;
};
