#pragma once

#include "gui/widgets/cardoverlay.h"

#include <QPointer>
#include <optional>

struct AppServices;
struct DatePickerRequest;
class AnnualLeaveRequestState;
class CircularProgressIndicator;
class DateBox;
class Navigator;
class QDateTime;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RangeBox;

// "Time for a Break!": the employee asks for annual leave. Closed by its close button, "Maybe
// Later", a click outside or Escape (without a value), or by an accepted request (with true).
class AnnualLeaveRequestModal : public CardOverlay
{
    Q_OBJECT

public:
    // remainingDays: the balance the page knows, shown under the notice period; none when unknown.
    AnnualLeaveRequestModal(AppServices &services, Navigator &navigator, std::optional<int> remainingDays,
                            QWidget *window);
    ~AnnualLeaveRequestModal() override;
    AnnualLeaveRequestState &state() const { return *m_state; }

signals:
    // true after an accepted request, false when the employee closed it.
    void closed(bool accepted);

private:
    QWidget *buildContent(std::optional<int> remainingDays);
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildInformation(QWidget *parent);
    QWidget *buildButtons(QWidget *parent);
    void redraw();
    void openPicker(const DatePickerRequest &request,
                    void (AnnualLeaveRequestState::*store)(const QDateTime &));
    void submit();
    void finish(bool accepted);

    AppServices &m_services;
    Navigator &m_navigator;
    AnnualLeaveRequestState *m_state;
    QLabel *m_information = nullptr;
    QLineEdit *m_days = nullptr;
    QLabel *m_daysError = nullptr;
    DateBox *m_from = nullptr;
    DateBox *m_to = nullptr;
    RangeBox *m_range = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QLabel *m_reasonError = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_submit = nullptr;
    CircularProgressIndicator *m_spinner = nullptr;
    QPointer<QWidget> m_picker;
};
