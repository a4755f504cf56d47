/*
 * Paints one month of the picker as a grid of round day cells on top of DayGridWidget, reading the
 * days and their looks from the shared CustomDatePickerState. refresh rebuilds both lists in step,
 * one look per day, and must run after any change to the state's month or selection. A click and
 * an arrow-key move both come out as dayPicked with that cell's date.
 */
#include "gui/leave/datepickergrid.h"

#include "core/clock.h"
#include "core/datetimeformat.h"
#include "gui/theme/apptheme.h"

#include <QKeyEvent>
#include <QPainter>

// The state is held by reference and must outlive the grid. cellActivated gives an index into
// m_days, so refresh runs here to fill it before any input arrives.
DatePickerGrid::DatePickerGrid(CustomDatePickerState &state, QWidget *parent)
    : DayGridWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("pickerGrid"));
    setAccessibleName(QStringLiteral("Days"));
    connect(this, &DayGridWidget::cellActivated, this,
            [this](int cell) { emit dayPicked(m_days[cell].date); });
    refresh();
}

void DatePickerGrid::refresh()
{
    // m_days and m_looks are rebuilt together so index i of each means the same day: cellCount
    // reads one list and isCellEnabled the other.
    m_days = m_state.buildCalendarDays();
    // Today is read once per refresh, so the today look only moves on at the next refresh.
    const QDate today = Clock::currentDateTime().date();
    m_looks.clear();
    for (const PickerDay &day : std::as_const(m_days))
        m_looks.append(m_state.look(day, today));
    cellsChanged();
    // The keyboard starts on the selection when it can be picked here.
    const int selected = cellOf(m_state.currentDate().date());
    if (selected >= 0 && isCellEnabled(selected))
        setFocusCell(selected);
}

// The base class moves the focus cell first, then before and after are compared: only an arrow key
// that really moved to a valid cell picks a day, so an arrow blocked at an edge emits nothing.
void DatePickerGrid::keyPressEvent(QKeyEvent *event)
{
    const int before = focusCell();
    DayGridWidget::keyPressEvent(event);
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                       event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && focusCell() != before && focusCell() >= 0)
        emit dayPicked(m_days[focusCell()].date);
}

// Scans every shown cell, including the neighbouring months' days, and returns the first whose
// date matches.
int DatePickerGrid::cellOf(QDate day) const
{
    for (int cell = 0; cell < cellCount(); ++cell)
        if (m_days[cell].date == day)
            return cell;
    return -1;
}

// Screen-reader text: the day, the month's name and the four-digit year, then ", selected", ",
// today" and ", not available" in that order as the look calls for.
QString DatePickerGrid::cellName(int cell) const
{
    const PickerDayLook &look = m_looks[cell];
    QString name = DateTimeFormat::format(m_days[cell].date, u"d MMMM yyyy");
    if (look.selected)
        name += u", selected";
    if (look.today)
        name += u", today";
    if (!look.tappable)
        name += u", not available";
    return name;
}

// The circle's diameter is the cell's shorter side less 2, so a 40 by 36 cell gets a 34-pixel
// circle in its centre. A ring uses a 2-pixel pen on a circle shrunk by 1 on each side, so the
// stroke ends at the unringed circle's edge. Selected fill wins over today, today over hover;
// otherwise the cell is transparent.
void DatePickerGrid::paintCell(QPainter &painter, int cell, const QRectF &rect, bool hovered) const
{
    const PickerDayLook &look = m_looks[cell];
    const qreal diameter = std::min(rect.width(), rect.height()) - 2;
    const QRectF circle(rect.center().x() - diameter / 2, rect.center().y() - diameter / 2, diameter,
                        diameter);
    const AppTheme::PickerColours &colours = AppTheme::current().picker;
    using Fill = PickerDayLook::Fill;
    QColor fill = look.fill == Fill::Selected ? colours.selectedFill
                  : look.fill == Fill::Today  ? colours.todayFill
                  : hovered                   ? colours.hoverFill
                                              : QColor(Qt::transparent);
    painter.setPen(look.ring ? QPen(colours.ring, 2) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(look.ring ? circle.adjusted(1, 1, -1, -1) : circle);

    QFont number = font();
    number.setPixelSize(14);
    number.setBold(look.bold);
    painter.setFont(number);
    painter.setPen(AppTheme::current().pickerNumber(look.number));
    painter.drawText(rect, Qt::AlignCenter, QString::number(m_days[cell].date.day()));
}
