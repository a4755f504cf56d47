#pragma once

#include <functional>

class QWidget;

// Runs work once a screen has been seen: one event-loop pass after the first paint within it
// (its own or a child's: a screen all covered by opaque children gets none itself), so what
// needs the network or the disk comes after the first frame instead of before it. Where the
// window is out of sight (hidden or minimized: it may never paint) the work runs on the next
// pass instead. Runs once; not at all should the screen go before it is painted (replaced while
// the window is shown).
// `counts`, where given, says whether a paint shows the screen as it is used (not yet while a
// progress indicator stands in for its content); a paint it refuses is not the first.
namespace AfterFirstPaint {
void run(QWidget &screen, std::function<void()> work, std::function<bool()> counts = {});
} // namespace AfterFirstPaint
