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
    const AppTheme &theme = AppTheme::current();
    const QString dot = AppTheme::css(row.muted ? theme.textFaint : theme.tap(row.checkIn).dot);
    const QString label = AppTheme::css(row.muted ? theme.textHint : theme.tableText);
    const QString value = AppTheme::css(row.muted ? theme.textFaint : theme.tableText);
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("todayRow"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);
    auto *marker = new QLabel(line);
    marker->setFixedSize(10, 10);
    marker->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(dot));
    layout->addWidget(marker);
    auto *name = new QLabel(row.label, line);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(label));
    layout->addWidget(name, 1);
    auto *time = new QLabel(line);
    time->setTextFormat(Qt::PlainText);
    time->setText(row.value);
    time->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 12px;").arg(value));
    layout->addWidget(time);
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
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    layout->addWidget(heading);
    m_rows->setSpacing(0);
    layout->addLayout(m_rows);
    redraw();
}

void TodayTable::redraw()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const TodayTableRow &row : TodayTableRow::forEntries(m_state.todaysEntries()))
        m_rows->addWidget(timeRow(row, this));
}
