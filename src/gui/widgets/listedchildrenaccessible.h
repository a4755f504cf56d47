#pragma once

#include <QAccessibleWidget>

// The accessible interface of a widget whose children, as assistive technology sees them, are a
// list worked out afresh on every call: each index is checked against that list, since a screen
// reader asks by an index it counted a moment before.
class ListedChildrenAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

protected:
    virtual QWidgetList listedChildren() const = 0;
};
