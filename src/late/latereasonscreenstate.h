#pragma once

#include "late/aiverdictapi.h"
#include "workday/lateness.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

struct AppServices;
class Workday;

// The late reason screen's logic: the late arrival it was opened for, the reason being typed,
// the message under the field, and the submission (local rules, AI verdict, then the late
// check-in through the Workday the arrival came from).
class LateReasonScreenState : public QObject
{
    Q_OBJECT

public:
    // Characters (as a reader counts them) the reason field takes.
    static constexpr int maxReasonLength = 255;

    LateReasonScreenState(AppServices &services, Workday &workday, LateArrival arrival,
                          QObject *parent = nullptr);

    QString reasonText() const { return m_reasonText; }
    bool isSubmitting() const { return m_isSubmitting; }
    QString validationError() const { return m_validationError; }

    // "{late}  •  Scheduled: {start}" for the pill.
    QString latenessText() const;
    // "8 minutes late", "1h late", "1h 15min late".
    static QString formatLateTime(qint64 lateMinutes);
    // "09:00:00" -> "09:00 AM"; a text that is not a clock time comes back as it is.
    static QString formatScheduledTime(const QString &scheduledTime);
    // The reason field's counter and limit count user-perceived characters.
    static int characterCount(const QString &text);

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
    const AiVerdictApi &m_aiApi;
    // Goes with the page that opened this screen; the screen goes with it.
    const QPointer<Workday> m_workday;
    const LateArrival m_arrival;
    QString m_reasonText;
    bool m_isSubmitting = false;
    QString m_validationError;
};
