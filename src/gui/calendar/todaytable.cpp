/*
 * Card that lists today's entries. redraw deletes the old rows and builds one per TodayTableRow
 * derived from the state's todaysEntries. Each row has a coloured marker, a label and a value;
 * muted rows get the muted look, and waiting rows get the waiting mark. Call redraw after today's
 * entries change.
 */
#include "gui/calendar/todaytable.h"

#include "calendar/calendarpagestate.h"
#include "calendar/daydetails.h"
#include "gui/calendar/waitingmark.h"
#include "gui/theme/apptheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QWidget *timeRow(const TodayTableRow &row, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("todayRow"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);
    auto *marker = new QLabel(line);
    marker->setFixedSize(10, 10);
    marker->setObjectName(QStringLiteral("todayMarker"));
    const QString tap = row.checkIn ? QStringLiteral("in") : QStringLiteral("out");
    // Muted wins over the direction for the marker colour; the label and the time use a separate
    // boolean "muted" property.
    AppTheme::setLook(*marker, "tap", row.muted ? QStringLiteral("muted") : tap);
    layout->addWidget(marker);
    auto *name = new QLabel(row.label, line);
    name->setObjectName(QStringLiteral("todayLabel"));
    AppTheme::setLook(*name, "muted", row.muted);
    layout->addWidget(name, 1);
    auto *time = new QLabel(line);
    // Plain text, so the value is never read as markup.
    time->setTextFormat(Qt::PlainText);
    time->setText(row.value);
    time->setObjectName(QStringLiteral("todayValue"));
    AppTheme::setLook(*time, "muted", row.muted);
    layout->addWidget(time);
    // Set before markWaiting, which appends the waiting words to it.
    line->setAccessibleName(row.label + u' ' + row.value);
    if (row.waiting)
        markWaiting(*line, *layout, 14);
    return line;
}
} // namespace

TodayTable::TodayTable(CalendarPageState &state, QWidget *parent)
    : Card(QStringLiteral("todayTable"), parent), m_state(state), m_rows(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *heading = new QLabel(QStringLiteral("Today's Attendance"), this);
    heading->setObjectName(QStringLiteral("todayHeading"));
    layout->addWidget(heading);
    // No spacing between rows; the rows' own 4-pixel top and bottom margins separate them.
    m_rows->setSpacing(0);
    layout->addLayout(m_rows);
    redraw();
}

void TodayTable::redraw()
{
    // Every row widget is deleted along with its layout item before the rows are rebuilt.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const TodayTableRow &row : TodayTableRow::forEntries(m_state.todaysEntries()))
        m_rows->addWidget(timeRow(row, this));
}
