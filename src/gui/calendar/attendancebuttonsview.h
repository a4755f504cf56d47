#pragma once

#include "calendar/attendancebuttons.h"

#include <QPushButton>
#include <QWidget>

class CircularProgressIndicator;
class QLabel;

// One of the pair: white text on its colour, an icon before the label, or a small white
// progress circle while its action runs.
class AttendanceButton : public QPushButton
{
    Q_OBJECT

public:
    AttendanceButton(const QString &iconName, const QColor &color, QWidget *parent = nullptr);
    void display(const AttendanceButtons::Button &button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSpinner();

    QString m_iconName;
    QColor m_color;
    CircularProgressIndicator *m_spinner;
};

// The check-in / check-out pair with its 30-minute hint.
class AttendanceButtonsView : public QWidget
{
    Q_OBJECT

public:
    explicit AttendanceButtonsView(QWidget *parent = nullptr);
    void display(const AttendanceButtons &buttons);

signals:
    void checkInClicked();
    void checkOutClicked();

private:
    AttendanceButton *m_checkIn;
    AttendanceButton *m_checkOut;
    QLabel *m_hint;
};
