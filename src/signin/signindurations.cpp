#include "signindurations.h"

SigninDurations &SigninDurations::current()
{
    // One shared instance, so a test's changes reach every screen that reads it.
    static SigninDurations durations;
    return durations;
}
