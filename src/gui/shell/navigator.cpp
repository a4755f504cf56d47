/*
 * Keeps the screen stack and the message bar shown over it. The three open*Page methods clear the
 * stack and push one screen. push and pop add or remove on top, move the focus and emit
 * screenChanged. The Workday belongs to the navigator, so it survives screen changes.
 */
#include "gui/shell/navigator.h"

#include "core/statuscolors.h"
#include "gui/calendar/calendarpage.h"
#include "gui/lock/lockpage.h"
#include "gui/login/loginpage.h"
#include "gui/widgets/messagebar.h"
#include "workday/workday.h"

Navigator::Navigator(AppServices &services, QWidget *parent)
    : QStackedWidget(parent), m_services(services), m_messageBar(new MessageBar(this)),
      m_workday(new Workday(services, this))
{
    // The screens end above a shown message, so it never covers a button.
    connect(m_messageBar, &MessageBar::heightTaken, this,
            [this](int height) { setContentsMargins(0, 0, 0, height); });
}

void Navigator::openLoginPage()
{
    replaceAll(new LoginPage(m_services, *this));
}

void Navigator::openLockPage()
{
    replaceAll(new LockPage(m_services, *this));
}

void Navigator::openCalendarPage()
{
    replaceAll(new CalendarPage(m_services, *this));
}

void Navigator::openTaskBoard()
{
    // Without a factory, or when the factory returns null, a four-second message is shown and the
    // stack stays as it is.
    QWidget *screen = m_taskBoardFactory ? m_taskBoardFactory() : nullptr;
    if (!screen) {
        showMessage(QStringLiteral("The task board is not available"),
                    QColor::fromRgba(StatusColors::partialSuccess), 4000);
        return;
    }
    push(screen);
}

void Navigator::push(QWidget *screen)
{
    setCurrentIndex(addWidget(screen));
    // Keeps the bar above the newly added screen.
    m_messageBar->raise();
    // A screen names the control that starts with the caret as its focus proxy.
    screen->setFocus(Qt::OtherFocusReason);
    emit screenChanged(screen);
}

void Navigator::pop()
{
    // The last screen is never popped, so a screen is always shown.
    if (count() < 2)
        return;
    QWidget *top = widget(count() - 1);
    removeWidget(top);
    // Deleted later, since the pop may come from a signal of that same screen.
    top->deleteLater();
    setCurrentIndex(count() - 1);
    currentWidget()->setFocus(Qt::OtherFocusReason);
    emit screenChanged(currentWidget());
}

void Navigator::showMessage(const QString &text, const QColor &background, int durationMs,
                            const QString &icon)
{
    m_messageBar->showMessage(text, background, durationMs, icon);
}

void Navigator::replaceAll(QWidget *screen)
{
    // Always removes index 0 until the stack is empty. The new screen then becomes the only one.
    while (count() > 0) {
        QWidget *old = widget(0);
        removeWidget(old);
        old->deleteLater();
    }
    push(screen);
}
