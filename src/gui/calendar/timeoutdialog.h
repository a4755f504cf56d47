#pragma once

#include "gui/widgets/cardoverlay.h"

#include <chrono>

class QLabel;
class QProgressBar;
class TimeOutCountdown;
struct TimeOutDialogTexts;

// "Hold Your Horses!": the countdown to the end of the 30 minutes after a check-in. Its button
// or a click outside closes it; the countdown running out closes it with finished().
class TimeOutDialog : public CardOverlay
{
    Q_OBJECT

public:
    TimeOutDialog(const TimeOutDialogTexts &texts, int remainingSeconds, std::chrono::milliseconds tick,
                  QWidget *window);
    TimeOutCountdown &countdown() const { return *m_countdown; }

signals:
    void finished();

private:
    void redraw();
    void closeDialog();

    TimeOutCountdown *m_countdown;
    QLabel *m_remaining;
    QProgressBar *m_bar;
};
