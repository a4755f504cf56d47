#pragma once

#include "gui/widgets/cardoverlay.h"

class CalendarPageState;
class CircularProgressIndicator;
class QPushButton;
class QVariantAnimation;
class RockingIcon;

// "Escape Attempt Detected!": asks once more before the check-out, over the whole window.
// Escape answers "I'll Stay!".
class CheckOutOverlay : public CardOverlay
{
    Q_OBJECT

public:
    CheckOutOverlay(CalendarPageState &state, QWidget *window);
    void redraw();

private:
    CalendarPageState &m_state;
    QPushButton *m_stay;
    QPushButton *m_leave;
    CircularProgressIndicator *m_spinner;
    RockingIcon *m_moon;
};
