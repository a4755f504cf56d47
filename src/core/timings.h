#pragma once

#include <chrono>
#include <optional>

// Every duration the screens and services wait for, in one value that main() builds with
// the real figures and tests build shortened. Nothing else holds a duration that a test
// would have to wait out.
struct Timings
{
    using ms = std::chrono::milliseconds;

    // The identity question and the login screen's own timer give up after this.
    ms identityAnswer{30000};
    // Spacing unit between tries of writing the identity answer (1x, 2x ...).
    ms updateRetryStep{500};
    // All tries of writing the identity answer together.
    ms updateOverallLimit{10000};
    // The offline login queue retries after 2^n units, at most the cap.
    ms offlineRetryUnit{1000};
    ms offlineRetryCap{3600 * 1000};
    // The attendance manager's sync run while the server is reachable.
    ms attendanceSyncInterval{300'000};
    // While the server does not answer, the attendance manager pings it again after this,
    // doubling up to the cap; a change of the connection checks at once and starts over.
    ms offlineRecheckFirst{15'000};
    ms offlineRecheckCap{300'000};
    // The calendar page's clock: "today", the countdowns and the 30-minute hint follow it.
    ms pageTick{1000};
    // From a recorded check-out to the lock screen.
    ms lockAfterCheckOut{5000};
    // The sync banner counts the waiting records again after this.
    ms pendingRecount{15000};
    // One step of the early check-out countdown (a second of it).
    ms countdownTick{1000};
    // The shift reminders and the tray's tooltip look at the clock this often (a minute at most).
    ms desktopTick{60000};
    // The leave dialog's notice banner goes after this (a newer banner replaces it sooner).
    ms noticeBanner{4000};
    // Requests that change data share one connection while they come back to back; after it has
    // sat idle this long, the next one starts on a fresh connection, well before a server's
    // keep-alive limit could close the old one under it.
    ms freshConnectionAfterIdle{1000};
    // When set, no request waits longer than this, whatever its own time limit.
    std::optional<ms> requestTimeLimitCap;
    // When set, no message bar stays up longer than this, whatever its own time.
    std::optional<ms> messageTimeCap;
};
