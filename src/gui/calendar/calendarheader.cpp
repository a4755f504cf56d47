/*
 * Builds the month header: a row with a previous-month chevron, the month title, a Today button
 * and a next-month chevron, then a row of weekday names. The buttons call CalendarPageState
 * directly to move the month. refresh only rewrites the title from the state's current month, so
 * the owner must call it after the month changes, as CalendarPage does on selection and today
 * changes.
 */
#include "gui/calendar/calendarheader.h"

#include "calendar/calendarpagestate.h"
#include "core/datetimeformat.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds one borderless navigation button. Its accessible name doubles as its tooltip, so screen
// readers and hover text say the same thing.
QToolButton *chevron(const QString &icon, const QString &name, const QString &accessible, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setToolTip(accessible);
    button->setIcon(MaterialIcons::icon(icon, AppTheme::current().onSurface, 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*button, AppTheme::Role::Icon);
    return button;
}
} // namespace

CalendarHeader::CalendarHeader(CalendarPageState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("calendarMonthHeader"));
    const AppTheme &theme = AppTheme::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *row = new QHBoxLayout;
    QToolButton *previous = chevron(QStringLiteral("chevron_left"), QStringLiteral("previousMonthButton"),
                                    QStringLiteral("Previous month"), this);
    row->addWidget(previous);
    m_title->setObjectName(QStringLiteral("monthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    // Stretch 1 gives the title all the spare width, which keeps it centred between the buttons.
    row->addWidget(m_title, 1);
    auto *today = new QPushButton(MaterialIcons::icon(QStringLiteral("today"), theme.primary, 18),
                                  QStringLiteral("Today"), this);
    today->setObjectName(QStringLiteral("todayButton"));
    today->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*today, AppTheme::Role::Tonal);
    row->addWidget(today);
    QToolButton *next = chevron(QStringLiteral("chevron_right"), QStringLiteral("nextMonthButton"),
                                QStringLiteral("Next month"), this);
    row->addWidget(next);
    layout->addLayout(row);

    auto *weekdays = new QGridLayout;
    weekdays->setContentsMargins(gridInset, 0, gridInset, 0);
    weekdays->setSpacing(0);
    // Column 0 is Sunday; the order of this list decides which name heads each column.
    const QStringList names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int column = 0; column < names.size(); ++column) {
        auto *name = new QLabel(names[column], this);
        name->setObjectName(QStringLiteral("weekdayName"));
        name->setAlignment(Qt::AlignCenter);
        // Every column as wide as the next, whatever its name's width.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        weekdays->addWidget(name, 0, column);
        // Equal stretch on every column, together with the Ignored size policy, divides the width
        // evenly.
        weekdays->setColumnStretch(column, 1);
    }
    layout->addLayout(weekdays);

    // The header changes the month only through the state; its title follows once refresh is
    // called.
    connect(previous, &QToolButton::clicked, &m_state, &CalendarPageState::previousMonth);
    connect(next, &QToolButton::clicked, &m_state, &CalendarPageState::nextMonth);
    connect(today, &QPushButton::clicked, &m_state, &CalendarPageState::goToToday);
    refresh();
}

void CalendarHeader::refresh()
{
    // The month comes from the state and is formatted by DateTimeFormat with the full month name
    // and a four-digit year.
    m_title->setText(DateTimeFormat::format(m_state.currentMonth(), u"MMMM yyyy"));
}
