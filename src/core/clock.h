#pragma once

#include <QDateTime>

// The one source of "now". Production code never asks QDateTime for the current time
// directly, so tests can set the date and time the code sees.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The clock in use by the process: the system clock unless another was installed.
    static const Clock &current();
    static QDateTime currentDateTime() { return current().now(); }

protected:
    Clock() = default;
    // Makes the given clock the process's one (null: the system clock again).
    static void install(const Clock *clock);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
