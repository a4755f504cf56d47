/*
 * Answers the count, child and index queries from listedChildren(), asked anew on every call, so
 * each answer reflects the list at that moment.
 */
#include "gui/widgets/listedchildrenaccessible.h"

#include <QWidget>

int ListedChildrenAccessible::childCount() const
{
    return static_cast<int>(listedChildren().size());
}

QAccessibleInterface *ListedChildrenAccessible::child(int index) const
{
    const QWidgetList list = listedChildren();
    // An index out of range gives null.
    return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index))
                                             : nullptr;
}

int ListedChildrenAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // -1 for a null interface or for one whose widget is not in the list.
    return child ? static_cast<int>(listedChildren().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
}
