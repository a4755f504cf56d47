#pragma once

#include <QWidget>

class CalendarPageState;
class QLabel;

// Above the grid: the previous-month chevron, "MMMM yyyy", "Today" and the next-month
// chevron, then the weekday row.
class CalendarHeader : public QWidget
{
    Q_OBJECT

public:
    // The month grid's inset within its card: the weekday row keeps the same at both ends, so
    // each name stands over its column.
    static constexpr int gridInset = 8;

    CalendarHeader(CalendarPageState &state, QWidget *parent = nullptr);
    void refresh();

private:
    CalendarPageState &m_state;
    QLabel *m_title;
};
