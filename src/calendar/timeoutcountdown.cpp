/*
 * Draws random texts for the early check-out dialog and counts down its remaining seconds. The
 * countdown owns a timer that calls onTick at the given interval once start() runs. Each tick
 * lowers the count and emits ticked(); the tick that finds one second left stops the timer and
 * emits finished() instead. text() and progress() read the current count for the dialog.
 */
#include "calendar/timeoutcountdown.h"

#include <QRandomGenerator>
#include <QTimer>
#include <array>

namespace {
const std::array<const char *, 5> titles = {"Hold Your Horses!", "Not So Fast, Speedy!",
                                            "Whoa There, Time Wizard!", "Patience, Young Padawan!",
                                            "Time Police Alert!"};
const std::array<const char *, 5> messages = {
    "Your escape attempt has been foiled!", "The clock demands more of your presence!",
    "The time gods require additional tribute!", "You're trying to bend the laws of time and space!",
    "Your time-out skills need more... time!"};
const std::array<const char *, 5> buttons = {"Fine, I'll Wait...", "Time is an Illusion Anyway",
                                             "OK, OK, I Get It!", "Can't Rush Perfection",
                                             "I Surrender to Time"};

QString pick(const std::array<const char *, 5> &texts)
{
    // bounded returns 0 to size - 1, so each of the five texts can come up, drawn separately for
    // the title, the message and the button.
    return QString::fromUtf8(texts[QRandomGenerator::global()->bounded(int(texts.size()))]);
}
} // namespace

TimeOutDialogTexts TimeOutDialogTexts::draw()
{
    return {pick(titles), pick(messages), pick(buttons)};
}

TimeOutCountdown::TimeOutCountdown(int remainingSeconds, std::chrono::milliseconds tick, QObject *parent)
    : QObject(parent), m_remaining(remainingSeconds), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("countdownTimer"));
    m_timer->setInterval(tick);
    connect(m_timer, &QTimer::timeout, this, &TimeOutCountdown::onTick);
}

void TimeOutCountdown::start()
{
    m_timer->start();
}

void TimeOutCountdown::stop()
{
    m_timer->stop();
}

QString TimeOutCountdown::text() const
{
    // 125 seconds left reads "2 minutes and 5 seconds".
    return QStringLiteral("%1 minutes and %2 seconds").arg(m_remaining / 60).arg(m_remaining % 60);
}

double TimeOutCountdown::progress() const
{
    // 450 seconds left gives 1 - 450 / 1800 = 0.75, and a count above totalSeconds gives a
    // negative share.
    return 1.0 - static_cast<double>(m_remaining) / totalSeconds;
}

void TimeOutCountdown::onTick()
{
    // The count never goes below 1 here. At 1, or when the countdown started at 0 or less, the
    // tick ends the countdown without lowering the count.
    if (m_remaining > 1) {
        --m_remaining;
        emit ticked();
        return;
    }
    m_timer->stop();
    emit finished();
}
