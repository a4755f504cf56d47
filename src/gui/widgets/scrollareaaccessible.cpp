#include "gui/widgets/scrollareaaccessible.h"

#include "gui/widgets/listedchildrenaccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {
// The same children as Qt's interface: the viewport, the scroll bars while shown (each in a
// container of its own, which is the child), the corner widget while shown.
class CheckedScrollAreaAccessible final : public ListedChildrenAccessible
{
public:
    explicit CheckedScrollAreaAccessible(QAbstractScrollArea *area)
        : ListedChildrenAccessible(area, QAccessible::Client)
    {}

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!area()->isVisible())
            return nullptr;
        for (QWidget *widget : listedChildren()) {
            if (QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(widget);
        }
        return nullptr;
    }

protected:
    QWidgetList listedChildren() const override
    {
        QWidgetList list;
        if (QWidget *viewport = area()->viewport())
            list.append(viewport);
        for (const QScrollBar *bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
            if (bar && bar->isVisible())
                list.append(bar->parentWidget());
        }
        if (QWidget *corner = area()->cornerWidget(); corner && corner->isVisible())
            list.append(corner);
        return list;
    }

private:
    QAbstractScrollArea *area() const { return static_cast<QAbstractScrollArea *>(widget()); }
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
