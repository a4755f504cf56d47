#pragma once

#include "gui/widgets/card.h"

#include <QWidget>

class CalendarPageState;
class QLabel;

// The reminder to check out: always there, on light amber.
class AbsenceWarning : public QWidget
{
    Q_OBJECT

public:
    explicit AbsenceWarning(QWidget *parent = nullptr);
};

// "Go to Quorvia Application": opens the task board.
class TaskBoardButton : public QWidget
{
    Q_OBJECT

public:
    explicit TaskBoardButton(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The annual leave balance with its "Request" control.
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
};
