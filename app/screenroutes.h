#pragma once

struct AppServices;
class Navigator;

// The top screens the navigator opens by route: the one place that knows them all, so that
// neither the navigator nor the screens that ask for one another include each other.
namespace ScreenRoutes {
void install(Navigator &navigator, AppServices &services);
}
