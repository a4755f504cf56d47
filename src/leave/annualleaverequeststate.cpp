/*
 * Backs the leave request dialog. It holds the typed number of days, the reason and the two picked
 * dates, and works out the range text, the warning and the picker settings from them.
 * submitRequest runs validateFields, then refusal, then sends through an AnnualLeaveApiService
 * built once from the leave API and the account read at construction. The request runs inside
 * submitOutliving, so a dialog closed during the request still gets its outcome printed. The
 * dialog's signals are emitted only after guarded(this, ...) resumes.
 */
#include "leave/annualleaverequeststate.h"

#include "account/accountstore.h"
#include "account/appservices.h"
#include "core/appconfig.h"
#include "core/clock.h"
#include "core/diagnostics.h"
#include "core/exceptiontext.h"
#include "core/guardedawait.h"
#include "leave/leaverules.h"

#include <QPointer>

namespace {
// The picker's last day: a year on, time of day kept.
QDateTime lastPickableDate()
{
    // 365 days of seconds, so across a leap day the last date falls one short: from 1 March 2027
    // it reaches 29 February 2028.
    return Clock::currentDateTime().addSecs(365LL * 24 * 60 * 60);
}

struct Submission
{
    LeaveRequestResult result;
    QString error;
};

// A request goes on when its dialog closes meanwhile: nobody is left to tell, but a support
// person can still see what became of it.
QCoro::Task<Submission> submitOutliving(const QObject *dialog, QCoro::Task<LeaveRequestResult> request)
{
    // Watches the dialog so that its destruction during the wait can be told afterwards; the
    // dialog itself is never used.
    const QPointer<const QObject> watched(dialog);
    Submission submission;
    try {
        // Any exception from the request becomes text in the Submission instead of propagating, so
        // the caller always gets a value.
        submission.result = co_await request;
    } catch (...) {
        submission.error = exceptionText(std::current_exception());
    }
    // Printed only when the dialog is gone; otherwise submitRequest reports to it.
    if (!watched) {
        const LeaveRequestResult &result = submission.result;
        const QString outcome = !submission.error.isEmpty() ? u"Network error: " + submission.error
                                : result.success ? QString(u"accepted: " + result.message)
                                                 : QString(u"not accepted: " + result.message);
        Diagnostics::print(u"Leave request finished after its dialog closed: " + outcome);
    }
    co_return submission;
}
} // namespace

AnnualLeaveRequestState::AnnualLeaveRequestState(AppServices &services, QObject *parent)
    : QObject(parent), m_service(services.leaveApi, services.accounts.readWhole())
{}

void AnnualLeaveRequestState::setDaysText(const QString &text)
{
    m_daysText = text;
    emit changed();
}

QDate AnnualLeaveRequestState::minimumStartDate() const
{
    return LeaveRules::minimumStartDate(Clock::currentDateTime().date());
}

qint64 AnnualLeaveRequestState::calculateLeaveDays() const
{
    return m_fromDate && m_toDate ? LeaveRules::leaveDays(*m_fromDate, *m_toDate) : 0;
}

bool AnnualLeaveRequestState::shouldShowValidationWarning() const
{
    if (!m_fromDate || !m_toDate || m_daysText.isEmpty())
        return false;
    // Text that is empty or not a number reads as 0, so only a positive typed number that differs
    // from the range warns.
    const qint64 typed = LeaveRules::readInteger(m_daysText).value_or(0);
    return typed > 0 && typed != calculateLeaveDays();
}

QString AnnualLeaveRequestState::informationText() const
{
    return u"Leave requests need 3 days advance notice for approval processing. Earliest start date: " +
           LeaveRules::displayDate(minimumStartDate());
}

QString AnnualLeaveRequestState::rangeText() const
{
    const QString days = QString::number(calculateLeaveDays());
    if (shouldShowValidationWarning())
        return u"Oops! " + days + u" days selected but you entered " + m_daysText;
    return u"🎉 " + days + u" awesome days off!";
}

DatePickerRequest AnnualLeaveRequestState::fromDateRequest() const
{
    const QDateTime earliest = minimumStartDate().startOfDay();
    // The from picker opens on the chosen first day, or else on the earliest allowed day, and
    // cannot go earlier.
    return {m_fromDate ? m_fromDate->startOfDay() : earliest, earliest, lastPickableDate(),
            QStringLiteral("Select From Date")};
}

DatePickerRequest AnnualLeaveRequestState::toDateRequest() const
{
    const QDateTime earliest = minimumStartDate().startOfDay();
    const QDateTime first = m_fromDate ? m_fromDate->startOfDay() : earliest;
    // The to picker starts at the first day, so a last day before it cannot be picked.
    return {m_toDate ? m_toDate->startOfDay() : first, first, lastPickableDate(),
            QStringLiteral("Select To Date")};
}

void AnnualLeaveRequestState::fromDatePicked(const QDateTime &picked)
{
    m_fromDate = picked.date();
    // A new first day later than the last day clears the last day; an equal day keeps it.
    if (m_toDate && *m_toDate < *m_fromDate)
        m_toDate.reset();
    emit changed();
}

void AnnualLeaveRequestState::toDatePicked(const QDateTime &picked)
{
    m_toDate = picked.date();
    emit changed();
}

bool AnnualLeaveRequestState::validateFields()
{
    // Both messages are worked out again on each attempt, so a rule that now passes clears its old
    // message.
    m_daysError = LeaveRules::daysError(m_daysText).value_or(QString());
    m_reasonError = LeaveRules::reasonError(m_description).value_or(QString());
    emit changed();
    return m_daysError.isEmpty() && m_reasonError.isEmpty();
}

std::optional<QString> AnnualLeaveRequestState::refusal() const
{
    if (!m_fromDate || !m_toDate)
        return QStringLiteral("Please select both from and to dates");
    const QDate earliest = minimumStartDate();
    if (*m_fromDate < earliest)
        return u"Leave must start at least 3 days from today (" + LeaveRules::displayDate(earliest) +
               u") for approval processing.";
    // An empty or unreadable number counts as 0 here and fails the match unless the range also
    // gives 0.
    const qint64 typed = LeaveRules::readInteger(m_daysText).value_or(0);
    const qint64 days = calculateLeaveDays();
    if (typed != days)
        return QStringLiteral(
                   "Number of leaves (%1) does not match selected date range (%2 days). Please adjust "
                   "either the number or the dates.")
            .arg(typed)
            .arg(days);
    return std::nullopt;
}

void AnnualLeaveRequestState::setSubmitting(bool submitting)
{
    m_isSubmitting = submitting;
    emit changed();
}

QCoro::Task<> AnnualLeaveRequestState::submitRequest()
{
    if (!validateFields())
        co_return;
    if (const std::optional<QString> refused = refusal()) {
        emit noticeRequested(*refused);
        co_return;
    }
    setSubmitting(true);
    const QString description = m_description.trimmed();
    const QString from = AnnualLeaveApiService::formatDateForAPI(*m_fromDate);
    const QString to = AnnualLeaveApiService::formatDateForAPI(*m_toDate);
    // The count is narrowed to int for the request body.
    const int days = static_cast<int>(calculateLeaveDays());
    QCoro::Task<LeaveRequestResult> request = m_service.submitLeaveRequest(description, from, days, to);
    const Submission submitted = co_await guarded(this, submitOutliving(this, std::move(request)));
    // The flag is cleared before any signal, so the dialog is editable again when the notice
    // appears.
    setSubmitting(false);
    if (!submitted.error.isEmpty())
        emit noticeRequested(u"Network error: " + submitted.error);
    else if (submitted.result.success)
        emit requestAccepted(submitted.result.message);
    else
        emit noticeRequested(submitted.result.message);
}
