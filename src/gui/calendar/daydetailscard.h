#pragma once

#include "gui/widgets/card.h"

class AttendanceButtonsView;
class CalendarPageState;
class QLabel;
class QVBoxLayout;

// The selected day: its date and status, the check-in / check-out pair when it is today, and
// its time records.
class DayDetailsCard : public Card
{
    Q_OBJECT

public:
    DayDetailsCard(CalendarPageState &state, QWidget *parent = nullptr);
    AttendanceButtonsView *buttons() const { return m_buttons; }
    void redraw();
    void redrawButtons();

private:
    CalendarPageState &m_state;
    QLabel *m_date;
    QLabel *m_status;
    AttendanceButtonsView *m_buttons;
    QVBoxLayout *m_notes;
    QWidget *m_records;
    QVBoxLayout *m_recordsLayout;
};
