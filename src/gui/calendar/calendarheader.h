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
    CalendarHeader(CalendarPageState &state, QWidget *parent = nullptr);
    void refresh();

private:
    CalendarPageState &m_state;
    QLabel *m_title;
};
