#pragma once

#include "calendar/calendarpagestate.h"
#include "devserver.h"
#include "gui/calendar/calendarpage.h"
#include "gui/shell/navigator.h"
#include "gui/theme/apptheme.h"
#include "manualclock.h"
#include "navigatorwindow.h"
#include "signin/passwordhash.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "testtheme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoroTask>
#include <QTest>
#include <functional>
#include <memory>

// The app's window over the reference server, one test at a time: an employee of its own (the
// server keeps taps across tests) with a shift at nine and a leave balance (so the leave panel and
// its "Request" show), a clock set by hand at 08:55 on a Tuesday, shortened timings.
class AppWindow
{
public:
    static inline const QString password = QStringLiteral("alice123");
    static inline const QDate day{2025, 3, 4};

    // Once per test program.
    bool startServer()
    {
        applyTestTheme();
        return server.start();
    }

    // Before each test: a fresh server state, services (their timings adjusted) and window.
    bool open(QSize size = {1100, 760}, const std::function<void(Timings &)> &adjust = {})
    {
        server.reset();
        ++m_opened;
        employeeId = QString::number(1000 + m_opened);
        username = QStringLiteral("alice%1").arg(m_opened);
        if (!server.seedEmployees({QJsonObject{{"employee_id", employeeId},
                                               {"username", username},
                                               {"password", password},
                                               {"firstname", "Alice"},
                                               {"lastname", "Moreau"},
                                               {"shift_start", "09:00:00"}}}) ||
            !server.setLeaveBalance(employeeId, 18, 7))
            return false;
        clock = std::make_unique<ManualClock>(QDateTime(day, QTime(8, 55)));
        env = std::make_unique<TestServices>(server.baseUrl());
        if (adjust)
            adjust(env->timings);
        navigator = showNavigatorWindow(window, env->app(), size);
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // Keys need the window active; a display without a window manager may never say so.
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get(), 2000);
        return true;
    }

    // After each test, once the work it started is done.
    void close()
    {
        window.reset();
        QTRY_VERIFY_WITH_TIMEOUT(env->background.count() == 0, 10000);
        env.reset();
        clock.reset();
    }

    template <typename T = QWidget> T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    CalendarPage *calendarPage() const { return qobject_cast<CalendarPage *>(navigator->currentScreen()); }

    // The employee known, without a session: the lock screen, or the calendar page as after a sign-in.
    void storeEmployee()
    {
        SettingsStore &settings = *env->settings;
        settings.writeString(SettingsKeys::employeeId, employeeId);
        settings.writeString(SettingsKeys::username, username);
        settings.writeString(SettingsKeys::firstName, QStringLiteral("Alice"));
        settings.writeString(SettingsKeys::lastName, QStringLiteral("Moreau"));
        settings.writeString(SettingsKeys::passwordHash, PasswordHash::hashWithSalt(password, employeeId));
    }
    void openCalendarPage()
    {
        storeEmployee();
        navigator->openCalendarPage();
        QTRY_VERIFY(calendarPage() && !calendarPage()->state().isLoading());
        QTRY_VERIFY(find(QStringLiteral("leaveRequestButton"))->isVisible());
    }
    // After a check-in at 08:55, Check Out at 09:05: the waiting dialog, and once its count has
    // run out, the overlay that asks once more.
    void openCheckOutOverlay()
    {
        CalendarPageState &state = calendarPage()->state();
        QCoro::waitFor(state.markTimeIn());
        clock->set(QDateTime(day, QTime(9, 5)));
        auto *checkOut = find<QAbstractButton>(QStringLiteral("checkOutButton"));
        QTRY_VERIFY(checkOut->isEnabled());
        QTest::mouseClick(checkOut, Qt::LeftButton);
        QTRY_VERIFY(find(QStringLiteral("timeOutDialog")));
        QTest::mouseClick(find(QStringLiteral("timeOutDialog")), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!find(QStringLiteral("timeOutDialog")));
        state.countdownFinished();
        QTRY_VERIFY(find(QStringLiteral("checkOutOverlay")));
    }

    // Requests that may change data, sent to one path.
    qsizetype postCount(const QString &path)
    {
        qsizetype count = 0;
        for (const QJsonValue &request : server.requests())
            count += request[u"path"].toString() == path && request[u"method"].toString() == u"POST";
        return count;
    }

    DevServer server;
    QString employeeId;
    QString username;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<TestServices> env;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;

private:
    int m_opened = 0;
};

// What assistive technology does to a control: its interface's actions.
inline QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}
inline void pressThroughAccessibility(QAccessibleInterface *control)
{
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}
