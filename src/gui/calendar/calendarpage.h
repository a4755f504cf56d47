#pragma once

#include "core/severity.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

struct AppServices;
class AnnualLeavePanel;
class CalendarHeader;
class CalendarPageState;
class MonthGridWidget;
class MonthLoadNotice;
class MonthlySummaryPanel;
class CheckOutOverlay;
class DayDetailsCard;
struct LateArrival;
class Navigator;
class QBoxLayout;
class QScrollArea;
class QStackedWidget;
class ElidedToolButton;
class SyncStatusState;
class NetworkStatusState;
class TodayTable;

// The main screen: header bar with the network pill and the name chip, the sync banner, and
// the panels around the month, one column when narrow and three when wide.
class CalendarPage : public QWidget
{
    Q_OBJECT

public:
    CalendarPage(AppServices &services, Navigator &navigator, QWidget *parent = nullptr);
    ~CalendarPage() override;
    CalendarPageState &state() const { return *m_state; }
    bool isWideLayout() const { return m_wide; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader(NetworkStatusState &network);
    QWidget *buildContent(SyncStatusState &sync);
    // One column or three, by the width the scroll area's viewport has (less its scroll bar).
    void fitToWidth();
    // The least width the three columns take: the side columns, the gaps and the centre's panels.
    int wideMinimumWidth() const;
    void arrangePanels(bool wide);
    // The panels in place of the progress indicator once today's entries are known.
    void showContentOnceKnown();
    void showTimeOutConfirmation();
    // The leave panel's "Request": the leave request dialog over the window; the page neither
    // reads its result nor reloads anything when it closes.
    void openLeaveRequest();
    void showMessage(const QString &text, Severity severity, int durationMs);
    // Pushes the late reason screen; finishes when it has closed.
    QCoro::Task<> openLateReasonScreen(LateArrival arrival);

    AppServices &m_services;
    Navigator &m_navigator;
    CalendarPageState *m_state;
    QStackedWidget *m_body = nullptr;
    ElidedToolButton *m_nameChip = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_area = nullptr;
    QWidget *m_legend = nullptr;
    CalendarHeader *m_calendarHeader = nullptr;
    QWidget *m_monthGridCard = nullptr;
    MonthLoadNotice *m_monthLoadNotice = nullptr;
    MonthGridWidget *m_monthGrid = nullptr;
    DayDetailsCard *m_dayDetails = nullptr;
    QWidget *m_absenceWarning = nullptr;
    MonthlySummaryPanel *m_summary = nullptr;
    QWidget *m_taskBoardButton = nullptr;
    AnnualLeavePanel *m_annualLeave = nullptr;
    TodayTable *m_todayTable = nullptr;
    bool m_wide = false;
    QPointer<CheckOutOverlay> m_overlay;
    QPointer<QWidget> m_timeOutDialog;
    QPointer<QWidget> m_leaveRequest;
};
