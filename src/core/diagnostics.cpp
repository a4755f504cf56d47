#include "core/diagnostics.h"

#include <cstdio>

namespace Diagnostics {
namespace {
Listener &currentListener()
{
    static Listener listener;
    return listener;
}
} // namespace

void print(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    if (const Listener &listener = currentListener())
        listener(line);
}

ScopedListener::ScopedListener(Listener listener)
    : m_previous(std::exchange(currentListener(), std::move(listener)))
{}

ScopedListener::~ScopedListener()
{
    currentListener() = std::move(m_previous);
}

} // namespace Diagnostics
