#pragma once

#include "core/clock.h"

// A clock that stands still until moved; the process's clock for its lifetime.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(const QDateTime &start) : m_now(start), m_previous(&Clock::current())
    {
        install(this);
    }
    ~ManualClock() override { install(m_previous); }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
    const Clock *m_previous;
};
