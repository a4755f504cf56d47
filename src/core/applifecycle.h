#pragma once

#include <QString>

// Where the application stands in its life, as the screens that care are told.
enum class AppLifecycle { Resumed, Inactive, Paused, Detached };

// "resumed", "inactive", "paused", "detached": the names printed in diagnostics.
QString appLifecycleName(AppLifecycle state);
