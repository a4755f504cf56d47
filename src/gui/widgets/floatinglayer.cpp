/*
 * Tags widgets with a dynamic property and raises a window's tagged, visible direct children to
 * the top of its stacking order.
 */
#include "gui/widgets/floatinglayer.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *floatingProperty = "floatsAboveLayers";
} // namespace

namespace FloatingLayer {

void add(QWidget *widget)
{
    widget->setProperty(floatingProperty, true);
}

bool contains(const QWidget *widget)
{
    return widget->property(floatingProperty).toBool();
}

void raiseAbove(QWidget *window)
{
    // Only direct children are looked at: a floating widget nested deeper is not raised, and
    // hidden ones are skipped.
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (contains(child) && child->isVisible())
            child->raise();
    }
}

} // namespace FloatingLayer
