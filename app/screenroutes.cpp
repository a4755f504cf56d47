/*
 * Installs one factory per top screen route on the navigator. Each factory builds its page under
 * the parent the navigator passes in, and hands the page the shared services.
 */
#include "screenroutes.h"

#include "gui/calendar/calendarpage.h"
#include "gui/lock/lockpage.h"
#include "gui/login/loginpage.h"
#include "gui/navigation/navigator.h"

namespace ScreenRoutes {
void install(Navigator &navigator, AppServices &services)
{
    using Route = Navigator::Route;
    // The lambdas keep references to navigator and services, so both must outlive every later call
    // of a route.
    navigator.setRoute(Route::Login, [&navigator, &services](QWidget *parent) {
        return new LoginPage(services, navigator, parent);
    });
    navigator.setRoute(Route::Lock, [&navigator, &services](QWidget *parent) {
        return new LockPage(services, navigator, parent);
    });
    navigator.setRoute(Route::Calendar, [&navigator, &services](QWidget *parent) {
        return new CalendarPage(services, navigator, parent);
    });
}
} // namespace ScreenRoutes
