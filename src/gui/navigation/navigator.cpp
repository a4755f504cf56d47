/*
 * Keeps a stack of screens. The route factories registered with setRoute replace the whole stack,
 * and other screens are pushed and popped on top. push records in m_openers which focused control
 * beneath opened the new screen and holds the screen beneath inert. pop releases that screen and
 * returns the focus to the opener. The message bar lives on the window and is raised on every
 * push.
 */
#include "gui/navigation/navigator.h"

#include "account/appservices.h"
#include "core/diagnostics.h"
#include "core/timings.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/buttonkeys.h"
#include "gui/widgets/inertness.h"
#include "gui/widgets/messagebar.h"
#include "workday/workday.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
// Null counts as unable, and that includes an opener whose QPointer was cleared when the widget
// was destroyed.
bool canTakeFocus(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}
} // namespace

Navigator::Navigator(AppServices &services, QWidget *parent)
    : QStackedWidget(parent), m_messageBar(new MessageBar(window())), m_workday(new Workday(services, this))
{
    m_messageBar->setTimeCap(services.timings.messageTimeCap);
}

void Navigator::setRoute(Route route, ScreenFactory makeScreen)
{
    // A second factory for the same route replaces the first.
    m_routes.insert(route, std::move(makeScreen));
}

void Navigator::open(Route route)
{
    // An unregistered route yields an empty function. It is logged, and the stack is left as it
    // was.
    const ScreenFactory makeScreen = m_routes.value(route);
    if (!makeScreen) {
        Diagnostics::print(QStringLiteral("No screen for route %1").arg(static_cast<int>(route)));
        return;
    }
    // Recorded before replacing, so rebuildTopScreen can make this route again.
    m_topRoute = route;
    replaceAll(makeScreen(this));
}

void Navigator::rebuildTopScreen()
{
    // With a pushed screen the count is 2 or more, so nothing is rebuilt.
    if (m_topRoute && count() == 1)
        open(*m_topRoute);
}

void Navigator::openTaskBoard()
{
    // The factory may return null, which is handled the same as having no factory.
    QWidget *screen = m_taskBoardFactory ? m_taskBoardFactory() : nullptr;
    if (!screen) {
        showMessage(QStringLiteral("The task board is not available"),
                    AppTheme::current().severity(Severity::PartialSuccess), 4000);
        return;
    }
    push(screen);
}

void Navigator::push(QWidget *screen)
{
    QWidget *beneath = currentWidget();
    if (beneath) {
        QWidget *focus = QApplication::focusWidget();
        // Keyed by the new screen. The opener is stored only if the focus is inside the screen
        // beneath; otherwise pop falls back to that screen's focus proxy.
        m_openers.insert(screen, beneath->isAncestorOf(focus) ? focus : nullptr);
    }
    setCurrentIndex(addWidget(screen));
    if (beneath)
        Inertness::hold(beneath);
    m_messageBar->raise();
    // A screen names the control that starts with the caret as its focus proxy.
    screen->setFocus(Qt::OtherFocusReason);
    emit screenChanged(screen);
}

void Navigator::pop()
{
    // The bottom screen is never popped, so the stack always keeps one screen.
    if (count() < 2)
        return;
    QWidget *top = widget(count() - 1);
    const QPointer<QWidget> opener = m_openers.take(top);
    removeWidget(top);
    // deleteLater defers the deletion to the event loop, so a pop triggered by the top screen's
    // own button does not delete it in the middle of that call.
    top->deleteLater();
    setCurrentIndex(count() - 1);
    Inertness::release(currentWidget());
    if (canTakeFocus(opener))
        opener->setFocus(Qt::OtherFocusReason);
    else
        currentWidget()->setFocus(Qt::OtherFocusReason);
    emit screenChanged(currentWidget());
}

void Navigator::showMessage(const QString &text, const QColor &background, int durationMs,
                            const QString &icon)
{
    m_messageBar->showMessage(text, background, durationMs, icon);
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    // Reached when the focused control left Enter unused.
    if (!ButtonKeys::pressFocusedButton(*this, *event))
        QStackedWidget::keyPressEvent(event);
}

void Navigator::replaceAll(QWidget *screen)
{
    // Removes screens from the bottom until none are left. m_openers is cleared because all of its
    // keys were among them.
    while (count() > 0) {
        QWidget *old = widget(0);
        removeWidget(old);
        old->deleteLater();
    }
    m_openers.clear();
    push(screen);
}
