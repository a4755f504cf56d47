/*
 * Resolves the process clock: the installed one when set, otherwise a SystemClock built once on
 * first use.
 */
#include "core/clock.h"

namespace {
const Clock *installedClock = nullptr;

const Clock &systemClock()
{
    static const SystemClock clock;
    return clock;
}
} // namespace

const Clock &Clock::current()
{
    return installedClock ? *installedClock : systemClock();
}

void Clock::install(const Clock *clock)
{
    installedClock = clock;
}
