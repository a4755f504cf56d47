#pragma once

#include "gui/widgets/card.h"

#include <QAbstractButton>
#include <QWidget>

class CalendarPageState;
class QLabel;
class QPushButton;

// The reminder to check out: always there, on light amber.
class AbsenceWarning : public QWidget
{
    Q_OBJECT

public:
    explicit AbsenceWarning(QWidget *parent = nullptr);
};

// "Go to Quorvia Application": opens the task board. A button as assistive technology sees it,
// clicked like one (a left press and release on it, Space) and by Enter.
class TaskBoardButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TaskBoardButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// In the month's card while a list the days rest on did not load: says so, with a retry.
class MonthLoadNotice : public QWidget
{
    Q_OBJECT

public:
    MonthLoadNotice(CalendarPageState &state, QWidget *parent = nullptr);
    void refresh();

private:
    CalendarPageState &m_state;
    QPushButton *m_retry;
};

// The annual leave balance with its "Request" control, and a line when a reload failed.
class AnnualLeavePanel : public Card
{
    Q_OBJECT

public:
    AnnualLeavePanel(CalendarPageState &state, QWidget *parent = nullptr);
    void refresh();

signals:
    void requestClicked();

private:
    CalendarPageState &m_state;
    QLabel *m_total;
    QLabel *m_remaining;
    QLabel *m_stale;
};
