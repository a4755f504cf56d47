#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class QTimer;

// The texts of the early check-out dialog, each drawn at random from its five.
struct TimeOutDialogTexts
{
    QString title;
    QString message;
    QString button;

    static TimeOutDialogTexts draw();
};

// The early check-out countdown: the seconds left of the 30 minutes after a check-in, one less
// each tick, and finished() when they run out. One per dialog.
class TimeOutCountdown : public QObject
{
    Q_OBJECT

public:
    static constexpr int totalSeconds = 30 * 60;

    TimeOutCountdown(int remainingSeconds, std::chrono::milliseconds tick, QObject *parent = nullptr);

    void start();
    void stop();
    int remainingSeconds() const { return m_remaining; }
    // "{minutes} minutes and {seconds} seconds"
    QString text() const;
    // The filled share of the bar: 1 - remaining / 30 minutes.
    double progress() const;

signals:
    void ticked();
    void finished();

private:
    void onTick();

    int m_remaining;
    QTimer *m_timer;
};
