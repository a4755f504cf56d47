#include "core/diagnostics.h"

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
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    if (const Listener &listener = currentListener())
        listener(line);
    if (const Listener &sink = currentSink())
        sink(line);
}

void setSink(Listener sink)
{
    currentSink() = std::move(sink);
}

ScopedListener::ScopedListener(Listener listener)
    : m_previous(std::exchange(currentListener(), std::move(listener)))
{}

ScopedListener::~ScopedListener()
{
    currentListener() = std::move(m_previous);
}

} // namespace Diagnostics
