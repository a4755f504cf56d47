#pragma once

#include "attendance/attendanceapi.h"
#include "late/aiverdictapi.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct AppServices;

// The late reason screen's logic: what the caller handed over, the reason being typed, the
// message under the field, and the submission (local rules, AI verdict, late check-in).
class LateReasonScreenState : public QObject
{
    Q_OBJECT

public:
    // Characters (as a reader counts them) the reason field takes.
    static constexpr int maxReasonLength = 255;

    // onSubmitted runs once the server accepted the late check-in, just before the screen closes;
    // nobody waits for it.
    LateReasonScreenState(AppServices &services, QString employeeId, QString scheduledTime,
                          qint64 lateMinutes, std::function<QCoro::Task<>()> onSubmitted,
                          QObject *parent = nullptr);

    QString employeeId() const { return m_employeeId; }
    QString scheduledTime() const { return m_scheduledTime; }
    qint64 lateMinutes() const { return m_lateMinutes; }
    QString reasonText() const { return m_reasonText; }
    bool isSubmitting() const { return m_isSubmitting; }
    QString validationError() const { return m_validationError; }

    // "{late}  •  Scheduled: {start}" for the pill.
    QString latenessText() const;
    // "8 minutes late", "1h late", "1h 15min late".
    static QString formatLateTime(qint64 lateMinutes);
    // "09:00:00" -> "09:00 AM"; a text that is not a clock time comes back as it is.
    static QString formatScheduledTime(const QString &scheduledTime);
    // Whole minutes on the wall clock (seconds ignored) from the scheduled start on `day` to now.
    static std::optional<qint64> minutesLate(const QString &scheduledTime, QDate day, const QDateTime &now,
                                             QString *error);
    // The reason field's counter and limit count user-perceived characters.
    static int characterCount(const QString &text);
    static QString limitedToMaxLength(const QString &text);

    // The field's text changed: a message shown from an earlier attempt goes.
    void setReasonText(const QString &text);
    // One attempt; does nothing while one is under way.
    QCoro::Task<> submitReason();
    // submitReason() without a waiter, for the view.
    void submit();

signals:
    // isSubmitting or validationError changed.
    void changed();
    // The late check-in was accepted: the screen closes.
    void closeRequested();

private:
    QCoro::Task<AiVerdict> askAiService(QString reason) const;
    QCoro::Task<> sendLateCheckIn(QString reason);
    // Back to editing, with the message under the field.
    void endAttempt(const QString &message);
    void show(const QString &message);

    AppServices &m_services;
    AttendanceApi m_attendanceApi;
    AiVerdictApi m_aiApi;
    const QString m_employeeId;
    const QString m_scheduledTime;
    const qint64 m_lateMinutes;
    const std::function<QCoro::Task<>()> m_onSubmitted;
    // The minutes late at sending count from this day's scheduled start, even past midnight.
    const QDate m_openedOn;
    QString m_reasonText;
    bool m_isSubmitting = false;
    QString m_validationError;
};
