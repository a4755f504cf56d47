#pragma once

#include "gui/widgets/card.h"

class CalendarPageState;
class QVBoxLayout;

// The month's counters with their bars, or the message that stands in for them.
class MonthlySummaryPanel : public Card
{
    Q_OBJECT

public:
    MonthlySummaryPanel(CalendarPageState &state, QWidget *parent = nullptr);
    void refresh();

private:
    CalendarPageState &m_state;
    QVBoxLayout *m_layout;
};
