/*
 * Turns Return or Enter into a click on the focused button when that button is enabled and lies
 * inside scope. Any other key, or no such button, leaves the event unused.
 */
#include "gui/widgets/buttonkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace ButtonKeys {

bool pressFocusedButton(const QWidget &scope, const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!button || !scope.isAncestorOf(button) || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace ButtonKeys
