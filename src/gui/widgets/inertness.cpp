/*
 * Counts the holds on each widget in a dynamic property; only the first hold disables it and only
 * the last release enables it again.
 */
#include "gui/widgets/inertness.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *holdsProperty = "inertHolds";

int holds(const QWidget *widget)
{
    return widget->property(holdsProperty).toInt();
}
} // namespace

namespace Inertness {

void hold(QWidget *widget)
{
    const int count = holds(widget);
    if (count == 0) {
        // A widget disabled on its own gets no count, so its later releases find zero and leave it
        // disabled.
        if (widget->testAttribute(Qt::WA_Disabled))
            return;
        widget->setEnabled(false);
    }
    widget->setProperty(holdsProperty, count + 1);
}

void release(QWidget *widget)
{
    const int count = holds(widget);
    // A release without a hold does nothing.
    if (count == 0)
        return;
    widget->setProperty(holdsProperty, count - 1);
    if (count == 1)
        widget->setEnabled(true);
}

} // namespace Inertness
