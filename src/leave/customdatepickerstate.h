#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// One cell of the picker's month: a day and whether it belongs to the month shown.
struct PickerDay
{
    QDate date;
    bool inShownMonth = false;
};

// How a picker cell is drawn; the theme colours each part.
struct PickerDayLook
{
    enum class Fill { None, Selected, Today };
    enum class Number { Plain, Selected, Today, OtherMonth, OutOfRange };

    bool selected = false;
    bool today = false;
    bool outOfRange = false;
    bool tappable = false;
    Fill fill = Fill::None;
    bool ring = false; // 2 wide, in the accent
    Number number = Number::Plain;
    bool bold = false;
};

// The date picker's logic: the selection, the month shown, its cells and what may be picked.
// Days are compared with the range by their start: a firstDate at the start of a day leaves
// that day pickable, a lastDate in the middle of a day too.
class CustomDatePickerState
{
public:
    static const QStringList monthNames;
    static const QStringList weekDays; // Sunday first

    CustomDatePickerState(const QDateTime &initialDate, const QDateTime &firstDate,
                          const QDateTime &lastDate);

    // Returned by "OK": initialDate, time of day included, until a day is picked.
    QDateTime currentDate() const { return m_currentDate; }
    QDate displayMonth() const { return m_displayMonth; }

    // Rows of seven, Sunday first: the last days of the month before, the month, then days of
    // the next month up to 35 cells, or 42 when 35 do not hold them.
    QList<PickerDay> buildCalendarDays() const;
    PickerDayLook look(const PickerDay &day, QDate today) const;
    bool isOutOfRange(QDate day) const;

    // A day out of range is ignored; the shown month stays.
    void selectDate(QDate day);
    void nextMonth() { m_displayMonth = m_displayMonth.addMonths(1); }
    void previousMonth() { m_displayMonth = m_displayMonth.addMonths(-1); }

    // "Tue, Jun 17"
    QString selectionText() const;
    // "June 2025"
    QString monthTitle() const;

private:
    QDateTime m_firstDate;
    QDateTime m_lastDate;
    QDateTime m_currentDate;
    QDate m_displayMonth;
};
