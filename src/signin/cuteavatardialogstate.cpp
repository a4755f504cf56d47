/*
 * Holds the identity question's state: a greeting picked by the hour, a single answer, and a
 * one-shot timer that answers NoResponse if nothing arrives in time. The No button, the timer and
 * outside calls all go through handleResponse, which lets only the first answer through and stops
 * the timer so it cannot fire afterwards.
 */
#include "signin/cuteavatardialogstate.h"

#include "core/clock.h"
#include "core/diagnostics.h"

#include <QTimer>

CuteAvatarDialogState::CuteAvatarDialogState(QString username, std::chrono::milliseconds answerLimit,
                                             QObject *parent)
    : QObject(parent), m_username(std::move(username)), m_autoResponseTimer(new QTimer(this))
{
    m_autoResponseTimer->setSingleShot(true);
    connect(m_autoResponseTimer, &QTimer::timeout, this,
            [this] { handleResponse(IdentityAnswer::NoResponse); });
    // The limit counts from construction, not from when the dialog is shown.
    m_autoResponseTimer->start(answerLimit);
}

CuteAvatarDialogState::TimeBasedMessage CuteAvatarDialogState::timeBasedMessage(int hour,
                                                                                const QString &username)
{
    // Ranges are inclusive and tried in order; hours 0 to 5 and 22 to 23 match none and fall
    // through to the late-night text. For example, hour 15 misses the first two ranges and lands
    // on the coffee-break message.
    if (hour >= 6 && hour <= 9)
        return {u"Good morning, " + username + u'!', QStringLiteral("Working time! ☕ Let's be productive!"),
                QStringLiteral("☕")};
    if (hour >= 10 && hour <= 13)
        return {u"Hi " + username + u'!', QStringLiteral("Working time! 💪 Let's be productive!"),
                QStringLiteral("💼")};
    if (hour >= 14 && hour <= 15)
        return {u"Hey " + username + u'!', QStringLiteral("Coffee break time! ☕ Take a breather!"),
                QStringLiteral("☕")};
    if (hour >= 16 && hour <= 17)
        return {u"Hello " + username + u'!', QStringLiteral("Working time! 🚀 Almost there!"),
                QStringLiteral("📊")};
    if (hour >= 18 && hour <= 21)
        return {u"Evening " + username + u'!', QStringLiteral("How was your day? 😊 Time to relax!"),
                QStringLiteral("🌅")};
    return {u"Hi " + username + u'!', QStringLiteral("Working late? 🦉 Take care of yourself!"),
            QStringLiteral("🌙")};
}

CuteAvatarDialogState::TimeBasedMessage CuteAvatarDialogState::currentMessage() const
{
    return timeBasedMessage(Clock::currentDateTime().time().hour(), m_username);
}

void CuteAvatarDialogState::noButtonPressed()
{
    Diagnostics::print(QStringLiteral("User clicked NO button"));
    handleResponse(IdentityAnswer::No);
}

void CuteAvatarDialogState::handleResponse(IdentityAnswer answer)
{
    // Without this flag, a timer firing just after a click would emit responded a second time.
    if (m_hasResponded)
        return;
    m_hasResponded = true;
    m_autoResponseTimer->stop();
    emit responded(answer);
}
