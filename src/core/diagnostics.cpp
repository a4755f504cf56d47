/*
 * Writes each line escaped to standard output, followed by a newline and a flush. The escaped text
 * then goes to the scoped listener and to the sink, each held in its own function-local static.
 */
#include "core/diagnostics.h"

#include "core/controlcharacters.h"

#include <cstdio>

namespace Diagnostics {
namespace {
Listener &currentListener()
{
    static Listener listener;
    return listener;
}

Listener &currentSink()
{
    static Listener sink;
    return sink;
}
} // namespace

void print(const QString &line)
{
    // Values from outside are part of the line: escaped, they cannot forge one of its own.
    const QString printed = escapeControlCharacters(line);
    // Since escaping comes first, this is the only newline the line writes.
    const QByteArray bytes = printed.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    if (const Listener &listener = currentListener())
        listener(printed);
    if (const Listener &sink = currentSink())
        sink(printed);
}

QString replyBody(const QString &body)
{
    constexpr qsizetype kept = 500;
    if (body.size() <= kept)
        return body;
    // A 700-character body keeps 500 and ends with "... (200 more characters)".
    return body.first(kept) + QStringLiteral("... (%1 more characters)").arg(body.size() - kept);
}

void setSink(Listener sink)
{
    currentSink() = std::move(sink);
}

// Keeps the listener it replaces; the destructor puts that one back, so nested scopes restore in
// order.
ScopedListener::ScopedListener(Listener listener)
    : m_previous(std::exchange(currentListener(), std::move(listener)))
{}

ScopedListener::~ScopedListener()
{
    currentListener() = std::move(m_previous);
}

} // namespace Diagnostics
