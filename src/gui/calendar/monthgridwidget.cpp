/*
 * Paints the current month on a DayGridWidget, which supplies each cell's index, rectangle and
 * hover flag. refresh rebuilds the month layout and, for each cell, the day facts and the derived
 * DayCell look, then calls cellsChanged. paintCell and cellName only read these cached lists, so
 * they show old data until refresh runs. Activating a cell maps it back to its date and selects
 * that day in the page state.
 */
#include "gui/calendar/monthgridwidget.h"

#include "calendar/calendarpagestate.h"
#include "core/clock.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"

#include <QPainter>

namespace {
// Corner radius of both the cell background and the hover shade.
constexpr qreal radius = 8;
// Pixel size of each marker icon, and also the height each marker adds under the number.
constexpr int markerSize = 8;
} // namespace

MonthGridWidget::MonthGridWidget(CalendarPageState &state, QWidget *parent)
    : DayGridWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("monthGrid"));
    setAccessibleName(QStringLiteral("Month"));
    connect(this, &DayGridWidget::cellActivated, &m_state,
            [this](int cell) { m_state.selectDay(m_layout.dayOfCell(cell)); });
    refresh();
}

void MonthGridWidget::refresh()
{
    // Everything a cell needs is worked out here, once per change, not at every paint.
    m_layout = MonthLayout::of(m_state.currentMonth());
    // One reader serves every day, so all cells are judged against the same moment.
    const DayFactsReader reader(m_state, Clock::currentDateTime());
    m_facts.clear();
    m_cells.clear();
    for (int cell = 0; cell < m_layout.cellCount(); ++cell) {
        const QDate day = m_layout.dayOfCell(cell);
        // Blank cells get default facts and a default look, so both lists stay indexed by cell and
        // are as long as cellCount.
        m_facts.append(day.isValid() ? reader.facts(day) : DayFacts{});
        m_cells.append(day.isValid() ? DayCell::describe(m_facts.last()) : DayCell{});
    }
    cellsChanged();
}

QString MonthGridWidget::cellName(int cell) const
{
    // Blank cells have an empty name; value() yields default facts for an index outside the list.
    return isCellEnabled(cell) ? accessibleDayName(m_facts.value(cell)) : QString();
}

int MonthGridWidget::selectedCell() const
{
    // Returns -1 when the selected date is not in this month's layout, for example when it lies in
    // another month.
    const QDate selected = m_state.selectedDate().date();
    for (int cell = 0; cell < cellCount(); ++cell) {
        if (m_layout.dayOfCell(cell) == selected)
            return cell;
    }
    return -1;
}

void MonthGridWidget::paintCell(QPainter &painter, int cell, const QRectF &rect, bool hovered) const
{
    // Blank cells are left unpainted.
    if (!isCellEnabled(cell))
        return;
    const DayCell &look = m_cells[cell];
    const AppTheme &theme = AppTheme::current();
    QColor background = theme.day(look.background).cell;
    if (look.todayTint) {
        background = theme.primary;
        // Today's tint is the primary colour at 20 % alpha: qRound(255 × 0.20) = 51.
        background.setAlpha(qRound(255 * 0.20));
    }
    painter.setPen(look.todayBorder ? QPen(theme.primary, 1) : Qt::NoPen);
    painter.setBrush(background);
    // Inset by half a pixel, so the 1-pixel border stays inside the rectangle.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.hoverShade);
        // The hover shade covers the full rectangle on top of the background.
        painter.drawRoundedRect(rect, radius, radius);
    }

    QFont number = font();
    number.setPixelSize(13);
    number.setBold(look.number != DayCell::Number::Plain);
    painter.setFont(number);
    painter.setPen(look.number == DayCell::Number::Selected ? theme.onPrimary
                   : look.number == DayCell::Number::Today  ? theme.primary
                                                            : theme.dayNumber);
    // The number, with the markers stacked under it, centred in the cell together.
    const qreal numberHeight = 15;
    // Example: with two markers the block is 15 + 2 × 8 = 31 pixels high, so it starts 15.5 pixels
    // above the cell centre.
    qreal y = rect.center().y() - (numberHeight + look.markers.size() * markerSize) / 2;
    painter.drawText(QRectF(rect.left(), y, rect.width(), numberHeight), Qt::AlignCenter,
                     QString::number(m_layout.dayOfCell(cell).day()));
    y += numberHeight;
    for (const DayCell::Marker &marker : look.markers) {
        // Each marker's left edge is 4 pixels left of the cell centre, so the marker is centred.
        painter.drawPixmap(QPointF(rect.center().x() - markerSize / 2.0, y),
                           MaterialIcons::pixmap(marker.icon, theme.day(marker.state).marker, markerSize));
        y += markerSize;
    }
}
