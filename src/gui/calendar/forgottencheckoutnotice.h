#pragma once

#include <QWidget>

class CalendarPageState;
class QLabel;

// Above the calendar while a check-in of an earlier day was left open: says so until the
// employee dismisses it.
class ForgottenCheckOutNotice : public QWidget
{
    Q_OBJECT

public:
    ForgottenCheckOutNotice(CalendarPageState &state, QWidget *parent = nullptr);
    void refresh();

private:
    CalendarPageState &m_state;
    QLabel *m_text;
};
