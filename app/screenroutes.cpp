#include "screenroutes.h"

#include "gui/calendar/calendarpage.h"
#include "gui/lock/lockpage.h"
#include "gui/login/loginpage.h"
#include "gui/navigation/navigator.h"

namespace ScreenRoutes {
void install(Navigator &navigator, AppServices &services)
{
    using Route = Navigator::Route;
    navigator.setRoute(Route::Login, [&navigator, &services] { return new LoginPage(services, navigator); });
    navigator.setRoute(Route::Lock, [&navigator, &services] { return new LockPage(services, navigator); });
    navigator.setRoute(Route::Calendar,
                       [&navigator, &services] { return new CalendarPage(services, navigator); });
}
} // namespace ScreenRoutes
