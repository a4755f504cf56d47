/*
 * Runs FcInit on its own thread from construction; finish and the destructor join it, and a second
 * join is skipped.
 */
#include "fontconfigwarmup.h"

#include <fontconfig/fontconfig.h>

FontconfigWarmUp::FontconfigWarmUp() : m_thread([] { FcInit(); }) {}

FontconfigWarmUp::~FontconfigWarmUp()
{
    finish();
}

void FontconfigWarmUp::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}
