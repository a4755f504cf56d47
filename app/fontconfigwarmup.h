#pragma once

#include <thread>

// Fontconfig reads its configuration (some fifty XML files) and its font caches when the first
// text is measured: about a sixth of the work before the first frame. Begun on a thread of its
// own once the application object stands, it runs while the main thread sets up the services,
// the theme and the window, none of which measures text before the window shows.
class FontconfigWarmUp
{
public:
    FontconfigWarmUp();
    // Waits for the thread: also once the process ends before it asked for a font.
    ~FontconfigWarmUp();
    FontconfigWarmUp(const FontconfigWarmUp &) = delete;
    FontconfigWarmUp &operator=(const FontconfigWarmUp &) = delete;

    // Before the first font is asked for: had the main thread come first, it would load it all
    // a second time instead of waiting for the rest.
    void finish();

private:
    std::thread m_thread;
};
