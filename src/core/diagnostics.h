#pragma once

#include <QString>
#include <functional>

// One line per event on standard output, flushed at once so a support person tailing the
// output (or a killed process) loses nothing. No levels, no time stamps. Control characters
// in a line (line breaks included) are printed escaped, so a value from outside cannot start
// a line of its own.
namespace Diagnostics {

void print(const QString &line);

// A reply body as a printed line may carry it: its first 500 characters, and how many more
// there were. A reply may be as large as the HTTP client takes, which would rotate the log.
QString replyBody(const QString &body);

// Receives every printed line (as printed, escaped) while installed; lets tests check what reached the
// console.
using Listener = std::function<void(const QString &line)>;

// Receives every printed line from now on (the app: the support log, which adds time stamps).
void setSink(Listener sink);

class ScopedListener
{
public:
    explicit ScopedListener(Listener listener);
    ~ScopedListener();
    ScopedListener(const ScopedListener &) = delete;
    ScopedListener &operator=(const ScopedListener &) = delete;

private:
    Listener m_previous;
};

} // namespace Diagnostics
