#pragma once

#include "leave/annualleaveapiservice.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

struct AppServices;

// What the date picker is opened with.
struct DatePickerRequest
{
    QDateTime initialDate;
    QDateTime firstDate;
    QDateTime lastDate;
    QString title;
};

// The leave request dialog's logic: the number of days, the first and last day, the reason, the
// three-day rule, the match of the typed number with the range, and the request itself.
class AnnualLeaveRequestState : public QObject
{
    Q_OBJECT

public:
    explicit AnnualLeaveRequestState(AppServices &services, QObject *parent = nullptr);

    QString daysText() const { return m_daysText; }
    void setDaysText(const QString &text);
    QString description() const { return m_description; }
    void setDescription(const QString &text) { m_description = text; }
    std::optional<QDate> fromDate() const { return m_fromDate; }
    std::optional<QDate> toDate() const { return m_toDate; }
    bool isSubmitting() const { return m_isSubmitting; }
    // The messages under the two fields since the last attempt; empty when none.
    QString daysError() const { return m_daysError; }
    QString reasonError() const { return m_reasonError; }

    // Three days after today, by the clock's date.
    QDate minimumStartDate() const;
    // 0 while either day is missing.
    qint64 calculateLeaveDays() const;
    // Both days set and a typed positive number that differs from the range.
    bool shouldShowValidationWarning() const;
    QString informationText() const;
    // The range box's line (meaningful while both days are set).
    QString rangeText() const;

    DatePickerRequest fromDateRequest() const;
    DatePickerRequest toDateRequest() const;
    // A new first day clears a last day that lies before it.
    void fromDatePicked(const QDateTime &picked);
    void toDatePicked(const QDateTime &picked);

    // "Book My Break!": the field rules, then the dates, the three-day rule and the match, then
    // the request. A dialog closed meanwhile hears nothing; the outcome is only printed.
    QCoro::Task<> submitRequest();

signals:
    void changed();
    void noticeRequested(const QString &message);
    void requestAccepted(const QString &message);

private:
    bool validateFields();
    // The first failing check of the dates and the typed number, or nothing.
    std::optional<QString> refusal() const;
    void setSubmitting(bool submitting);

    AnnualLeaveApiService m_service;
    QString m_daysText;
    QString m_description;
    std::optional<QDate> m_fromDate;
    std::optional<QDate> m_toDate;
    bool m_isSubmitting = false;
    QString m_daysError;
    QString m_reasonError;
};
