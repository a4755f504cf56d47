#pragma once

#include "gui/widgets/card.h"

class CalendarPageState;
class QVBoxLayout;

// "Today's Attendance": every entry of today with its server display time.
class TodayTable : public Card
{
    Q_OBJECT

public:
    TodayTable(CalendarPageState &state, QWidget *parent = nullptr);
    void redraw();

private:
    CalendarPageState &m_state;
    QVBoxLayout *m_rows;
};
