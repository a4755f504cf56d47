#pragma once

struct AppServices;

// Logging out from the calendar page: the session is locked at once, so the day's data need
// not stay on screen, and the logout row goes to the server's sign-in log (or waits in the
// queue) in the background, needing nothing from the page.
namespace Logout {

void start(AppServices &services);

} // namespace Logout
