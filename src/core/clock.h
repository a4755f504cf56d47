#pragma once

#include <QDateTime>

// The one source of "now". Production code never asks QDateTime for the current time
// directly, so tests can set the date and time the code sees.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The clock in use by the process: the system clock unless a test installed another.
    static const Clock &current();
    static QDateTime currentDateTime() { return current().now(); }

protected:
    Clock() = default;
    static void install(const Clock *clock);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until moved; installs itself for its lifetime.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(const QDateTime &start);
    ~ManualClock() override;
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
    const Clock *m_previous;
};
