#include "late/latereasonscreenstate.h"

#include "core/appconfig.h"
#include "core/backgroundwork.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "late/reasonrules.h"
#include "signin/appservices.h"

#include <QPointer>
#include <QTextBoundaryFinder>
#include <limits>

namespace {
constexpr qint64 minutesPerHour = 60;
constexpr qint64 minutesPerDay = 24 * minutesPerHour;

qint64 minuteOfDay(QTime time)
{
    return time.hour() * minutesPerHour + time.minute();
}

// Where each user-perceived character ends, up to `limit` of them.
qsizetype endOfCharacters(const QString &text, int limit, int *counted)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    *counted = 0;
    qsizetype end = 0;
    while (*counted < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++*counted;
    }
    return end;
}
} // namespace

LateReasonScreenState::LateReasonScreenState(AppServices &services, QString employeeId, QString scheduledTime,
                                             qint64 lateMinutes, std::function<QCoro::Task<>()> onSubmitted,
                                             QObject *parent)
    : QObject(parent), m_services(services), m_attendanceApi(services.http, services.config.serverBaseUrl()),
      m_aiApi(services.http, services.config.aiServiceUrl(), services.config.aiServiceKey()),
      m_employeeId(std::move(employeeId)), m_scheduledTime(std::move(scheduledTime)),
      m_lateMinutes(lateMinutes), m_onSubmitted(std::move(onSubmitted)),
      m_openedOn(Clock::currentDateTime().date())
{}

QString LateReasonScreenState::latenessText() const
{
    return formatLateTime(m_lateMinutes) + u"  •  Scheduled: " + formatScheduledTime(m_scheduledTime);
}

QString LateReasonScreenState::formatLateTime(qint64 lateMinutes)
{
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
    return DateTimeFormat::format(QDateTime(QDate(2000, 1, 1), *start), u"hh:mm a");
}

std::optional<qint64> LateReasonScreenState::minutesLate(const QString &scheduledTime, QDate day,
                                                         const QDateTime &now, QString *error)
{
    const std::optional<QTime> start = AttendanceApi::parseShiftTime(scheduledTime, error);
    if (!start)
        return std::nullopt;
    return day.daysTo(now.date()) * minutesPerDay + minuteOfDay(now.time()) - minuteOfDay(*start);
}

int LateReasonScreenState::characterCount(const QString &text)
{
    int counted = 0;
    endOfCharacters(text, std::numeric_limits<int>::max(), &counted);
    return counted;
}

QString LateReasonScreenState::limitedToMaxLength(const QString &text)
{
    int counted = 0;
    return text.first(endOfCharacters(text, maxReasonLength, &counted));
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
    m_services.background.start(QStringLiteral("Error submitting the late reason"), submitReason());
}

QCoro::Task<> LateReasonScreenState::submitReason()
{
    if (m_isSubmitting)
        co_return;
    const QString reason = ReasonRules::trimmed(m_reasonText);
    if (reason.isEmpty()) {
        show(QStringLiteral("Please enter a reason before submitting."));
        co_return;
    }
    if (const std::optional<QString> problem = ReasonRules::basicValidation(reason)) {
        show(*problem);
        co_return;
    }
    QPointer<LateReasonScreenState> self(this);
    m_isSubmitting = true;
    show({});

    const AiVerdict verdict = co_await askAiService(reason);
    if (!self)
        co_return;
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
    for (const QString &key : {AppConfig::aiServiceUrlKey, AppConfig::aiServiceKeyKey}) {
        if (!config.has(key))
            co_return AiVerdict::failed(config.missingMessage(key));
    }
    co_return co_await m_aiApi.judge(reason);
}

QCoro::Task<> LateReasonScreenState::sendLateCheckIn(QString reason)
{
    QPointer<LateReasonScreenState> self(this);
    QString error;
    const std::optional<qint64> minutes =
        minutesLate(m_scheduledTime, m_openedOn, Clock::currentDateTime(), &error);
    if (!minutes) {
        endAttempt(u"Error: " + error);
        co_return;
    }
    const QString description = u"Late by " + QString::number(*minutes) + u" min. Reason: " + reason;
    const ApiResult<> result = co_await m_attendanceApi.markLateAttendance(m_employeeId, description);
    if (!self)
        co_return;
    switch (result.outcome) {
    case ApiReply::Outcome::Accepted:
        // Stays submitting: the screen closes.
        if (m_onSubmitted)
            m_services.background.start(QStringLiteral("Error after the late check-in"), m_onSubmitted());
        emit closeRequested();
        co_return;
    case ApiReply::Outcome::Refused:
        endAttempt(u"Server error: " + result.message);
        co_return;
    case ApiReply::Outcome::HttpError:
        endAttempt(QStringLiteral("Network error. Please try again."));
        co_return;
    case ApiReply::Outcome::NoReply:
    case ApiReply::Outcome::BadBody:
        endAttempt(u"Error: " + result.error());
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
    m_validationError = message;
    emit changed();
}
