#pragma once

#include <QString>
#include <functional>

// One line per event on standard output, flushed at once so a support person tailing the
// output (or a killed process) loses nothing. No levels, no time stamps.
namespace Diagnostics {

void print(const QString &line);

// Outside text (a server's reply, a typed reason) made safe for one diagnostic line: line
// breaks, tabs and other control characters come out as escapes ("\n", "\u001B"), so a
// reply cannot forge lines or drive the terminal.
QString escaped(QStringView text);

// Receives every printed line while installed; lets tests check what reached the console.
using Listener = std::function<void(const QString &line)>;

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
