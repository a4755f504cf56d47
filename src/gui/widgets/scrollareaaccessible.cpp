#include "gui/widgets/scrollareaaccessible.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace {
// The same children as Qt's interface, read afresh on every call and checked.
class CheckedScrollAreaAccessible final : public QAccessibleWidget
{
public:
    explicit CheckedScrollAreaAccessible(QAbstractScrollArea *area)
        : QAccessibleWidget(area, QAccessible::Client)
    {}

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList list = children();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index))
                                                 : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        const QWidgetList list = children();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i) == child->object())
                return static_cast<int>(i);
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!area()->isVisible())
            return nullptr;
        for (QWidget *widget : children()) {
            if (QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(widget);
        }
        return nullptr;
    }

private:
    QAbstractScrollArea *area() const { return static_cast<QAbstractScrollArea *>(widget()); }

    QWidgetList children() const
    {
        QWidgetList list;
        if (QWidget *viewport = area()->viewport())
            list.append(viewport);
        // A scroll bar sits in a container of its own; the container is the child.
        for (const QScrollBar *bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
            if (bar && bar->isVisible())
                list.append(bar->parentWidget());
        }
        if (QWidget *corner = area()->cornerWidget(); corner && corner->isVisible())
            list.append(corner);
        return list;
    }
};

QAccessibleInterface *scrollAreaAccessible(const QString &className, QObject *object)
{
    // Only where Qt would use its unchecked interface: text edits and item views keep theirs.
    if (className != u"QScrollArea" && className != u"QAbstractScrollArea")
        return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(object);
    return area ? new CheckedScrollAreaAccessible(area) : nullptr;
}
} // namespace

namespace ScrollAreaAccessible {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(scrollAreaAccessible);
}

} // namespace ScrollAreaAccessible
