/*
 * Maps each lifecycle state to the lowercase name printed in diagnostics; a value outside the enum
 * gives an empty string.
 */
#include "core/applifecycle.h"

QString appLifecycleName(AppLifecycle state)
{
    switch (state) {
    case AppLifecycle::Resumed:
        return QStringLiteral("resumed");
    case AppLifecycle::Inactive:
        return QStringLiteral("inactive");
    case AppLifecycle::Paused:
        return QStringLiteral("paused");
    case AppLifecycle::Detached:
        return QStringLiteral("detached");
    }
    return {};
}
