/*
 * Keeps the late-reason screen's state and runs one submission in a fixed order: trimming and the
 * local rules, then the AI verdict, then the late check-in through the Workday. show() is the one
 * place that sets the message and emits changed. endAttempt also clears the submitting flag so the
 * employee can edit and try again. The Workday is held through a QPointer, so a page that has gone
 * by the time the check-in is due ends the attempt quietly.
 */
#include "late/latereasonscreenstate.h"

#include "account/appservices.h"
#include "attendance/attendanceapi.h"
#include "core/appconfig.h"
#include "core/backgroundwork.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/guardedawait.h"
#include "late/reasonrules.h"
#include "workday/workday.h"

#include <QTextBoundaryFinder>

namespace {
constexpr qint64 minutesPerHour = 60;
} // namespace

LateReasonScreenState::LateReasonScreenState(AppServices &services, Workday &workday, LateArrival arrival,
                                             QObject *parent)
    : QObject(parent), m_services(services), m_aiApi(services.aiVerdictApi), m_workday(&workday),
      m_arrival(std::move(arrival))
{}

QString LateReasonScreenState::latenessText() const
{
    // For 75 minutes and "09:00:00" this gives "1h 15min late  •  Scheduled: 09:00 AM".
    return formatLateTime(m_arrival.lateness.minutes) + u"  •  Scheduled: " +
           formatScheduledTime(m_arrival.lateness.scheduledTime);
}

QString LateReasonScreenState::formatLateTime(qint64 lateMinutes)
{
    // Under an hour stays in minutes, so 0 or a negative count also lands here. 120 gives hours 2
    // and minutes 0, so "2h late", and 75 gives "1h 15min late".
    if (lateMinutes < minutesPerHour)
        return QStringLiteral("%1 minutes late").arg(lateMinutes);
    const qint64 hours = lateMinutes / minutesPerHour;
    const qint64 minutes = lateMinutes % minutesPerHour;
    if (minutes == 0)
        return QStringLiteral("%1h late").arg(hours);
    return QStringLiteral("%1h %2min late").arg(hours).arg(minutes);
}

QString LateReasonScreenState::formatScheduledTime(const QString &scheduledTime)
{
    const std::optional<QTime> start = AttendanceApi::parseShiftTime(scheduledTime);
    if (!start)
        return scheduledTime;
    // Any fixed date serves here: only the clock part is formatted.
    return DateTimeFormat::format(QDateTime(QDate(2000, 1, 1), *start), u"hh:mm a");
}

int LateReasonScreenState::characterCount(const QString &text)
{
    // What the employee sees as one character: an accent on its letter, a flag.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int counted = 0;
    // Each boundary after the start closes one grapheme, so "e" plus a combining accent counts 1,
    // and empty text counts 0.
    while (finder.toNextBoundary() >= 0)
        ++counted;
    return counted;
}

void LateReasonScreenState::setReasonText(const QString &text)
{
    m_reasonText = text;
    // Typing redraws nothing unless there is a message to take away.
    if (!m_validationError.isEmpty())
        show({});
}

void LateReasonScreenState::submit()
{
    // The task is handed to background work under this error title, so the view never awaits it.
    m_services.background.start(QStringLiteral("Error submitting the late reason"), submitReason());
}

QCoro::Task<> LateReasonScreenState::submitReason()
{
    // A second tap during the AI or check-in wait returns here. The flag is set only after the
    // local rules pass.
    if (m_isSubmitting)
        co_return;
    // The rules see the trimmed text, so white space alone counts as empty.
    const QString reason = ReasonRules::trimmed(m_reasonText);
    if (reason.isEmpty()) {
        show(QStringLiteral("Please enter a reason before submitting."));
        co_return;
    }
    if (const std::optional<QString> problem = ReasonRules::basicValidation(reason)) {
        show(*problem);
        co_return;
    }
    // Set before the first await, so a repeated submit during the wait is ignored.
    m_isSubmitting = true;
    show({});

    const AiVerdict verdict = co_await guarded(this, askAiService(reason));
    // Only a readable rejection stops the attempt; Unreadable and Failed verdicts fall through to
    // the check-in.
    if (verdict.rejected()) {
        endAttempt(verdict.message);
        co_return;
    }
    // The service can only block a reason; without its verdict the reason goes on.
    if (verdict.outcome == AiVerdict::Outcome::Failed)
        Diagnostics::print(u"AI validation error (proceeding anyway): " + verdict.failure);
    co_await sendLateCheckIn(reason);
}

QCoro::Task<AiVerdict> LateReasonScreenState::askAiService(QString reason) const
{
    const AppConfig &config = m_services.config;
    // Both settings are needed. The first one missing yields a Failed verdict, whose message is
    // printed, and the reason still goes on.
    for (const QString &key : {AppConfig::aiServiceUrlKey, AppConfig::aiServiceKeyKey}) {
        if (!config.has(key))
            co_return AiVerdict::failed(config.missingMessage(key));
    }
    co_return co_await m_aiApi.judge(reason);
}

QCoro::Task<> LateReasonScreenState::sendLateCheckIn(QString reason)
{
    // The page that opened this screen is gone, and this screen goes with it.
    if (!m_workday)
        co_return;
    // The pointer is read once, right after the null check, and used only for this call.
    Workday *workday = m_workday;
    const Workday::LateCheckIn sent = co_await guarded(this, workday->sendLateCheckIn(m_arrival, reason));
    switch (sent.outcome) {
    case Workday::LateCheckIn::Outcome::Accepted:
        // Stays submitting: the screen closes.
        emit closeRequested();
        co_return;
    case Workday::LateCheckIn::Outcome::Refused:
        // Each outcome other than Accepted goes through endAttempt, so the flag is cleared and the
        // message is shown.
        endAttempt(u"Server error: " + sent.detail);
        co_return;
    case Workday::LateCheckIn::Outcome::HttpError:
        endAttempt(QStringLiteral("Network error. Please try again."));
        co_return;
    case Workday::LateCheckIn::Outcome::Failed:
        endAttempt(u"Error: " + sent.detail);
        co_return;
    }
}

void LateReasonScreenState::endAttempt(const QString &message)
{
    m_isSubmitting = false;
    show(message);
}

void LateReasonScreenState::show(const QString &message)
{
    // An empty message clears the one under the field. changed is emitted even when the text is
    // the same.
    m_validationError = message;
    emit changed();
}
