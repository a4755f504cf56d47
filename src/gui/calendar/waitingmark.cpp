/*
 * Adds the waiting icon, a "waiting" style property, the waiting words and a tooltip to one tap
 * line. Set the line's accessible name first, and call this once per line, since each call appends
 * again.
 */
#include "gui/calendar/waitingmark.h"

#include "calendar/daydetails.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"

#include <QBoxLayout>

void markWaiting(QWidget &line, QBoxLayout &layout, int iconSize)
{
    auto *icon =
        new IconLabel(QStringLiteral("schedule_send"), AppTheme::current().onSurfaceVariant, iconSize, &line);
    icon->setObjectName(QStringLiteral("waitingMark"));
    icon->setAccessibleName(DayDetails::waitingToBeSent);
    layout.addWidget(icon);
    line.setProperty("waiting", true);
    line.setAccessibleName(line.accessibleName() + u", " + DayDetails::waitingToBeSent);
    line.setToolTip(DayDetails::waitingExplained);
}
