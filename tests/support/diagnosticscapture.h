#pragma once

#include "core/diagnostics.h"

#include <QStringList>
#include <algorithm>
#include <functional>

// Collects the diagnostic lines printed while it lives.
class DiagnosticsCapture
{
public:
    DiagnosticsCapture()
        : m_listener([this](const QString &line) {
              m_lines.append(line);
              if (m_hook)
                  m_hook(line);
          })
    {}
    const QStringList &lines() const { return m_lines; }
    bool has(const QString &line) const { return m_lines.contains(line); }
    bool hasPrefix(const QString &prefix) const
    {
        return std::any_of(m_lines.cbegin(), m_lines.cend(),
                           [&](const QString &l) { return l.startsWith(prefix); });
    }
    qsizetype indexOf(const QString &line) const { return m_lines.indexOf(line); }
    void clear() { m_lines.clear(); }
    // Runs for every line as it is printed (e.g. to arm a server fault at the right moment).
    void setHook(std::function<void(const QString &)> hook) { m_hook = std::move(hook); }

private:
    QStringList m_lines;
    std::function<void(const QString &)> m_hook;
    Diagnostics::ScopedListener m_listener;
};
