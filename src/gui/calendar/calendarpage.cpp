#include "gui/calendar/calendarpage.h"

CalendarPage::CalendarPage(AppServices &, Navigator &, QWidget *parent)
    : PlaceholderPage(QStringLiteral("calendarPage"), tr("Attendance calendar"), parent)
{}
