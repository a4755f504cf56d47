#pragma once

#include <chrono>

// How long the sign-in screens wait for things. Tests shorten them instead of sleeping.
struct SigninDurations
{
    // The identity question and the login screen's own timer give up after this.
    std::chrono::milliseconds identityAnswer{30000};
    // Spacing unit between tries of writing the identity answer (1x, 2x ...).
    std::chrono::milliseconds updateRetryStep{500};
    // All tries of writing the identity answer together.
    std::chrono::milliseconds updateOverallLimit{10000};
    // The offline queue retries after 2^n units, at most the cap.
    std::chrono::milliseconds offlineRetryUnit{1000};
    std::chrono::milliseconds offlineRetryCap{3600 * 1000};

    static SigninDurations &current();
};
