#pragma once

#include "attendance/attendancedatabase.h"

#include <QCoroTimer>
#include <chrono>
#include <optional>
#include <stdexcept>

// A disk that fails or dawdles on purpose: the n-th access from now on fails with an injected
// error, and every open can be made to wait so that callers pile up.
class FaultyAccessGate final : public AttendanceDatabase::AccessGate
{
public:
    // 1 = the next access; 0 disarms.
    void failAccess(int n)
    {
        m_accessCount = 0;
        m_failAt = n;
    }
    void setOpenDelay(std::chrono::milliseconds delay) { m_openDelay = delay; }
    // Every access of this kind throws (a fault the database does not turn into a result);
    // nothing stops it.
    void throwOn(std::optional<AttendanceDatabase::Access> access) { m_throwOn = access; }
    // Opens that were let through.
    int openCount() const { return m_openCount; }

    QCoro::Task<std::optional<QString>> pass(AttendanceDatabase::Access access) override
    {
        if (access == AttendanceDatabase::Access::Open && m_openDelay.count() > 0)
            co_await QCoro::sleepFor(m_openDelay);
        if (m_throwOn == access)
            throw std::runtime_error("injected exception from the disk");
        if (m_failAt > 0 && ++m_accessCount >= m_failAt) {
            const int n = m_accessCount;
            m_failAt = 0;
            m_accessCount = 0;
            co_return QStringLiteral("injected database fault at access %1").arg(n);
        }
        if (access == AttendanceDatabase::Access::Open)
            ++m_openCount;
        co_return std::nullopt;
    }

private:
    int m_accessCount = 0;
    int m_failAt = 0;
    int m_openCount = 0;
    std::chrono::milliseconds m_openDelay{0};
    std::optional<AttendanceDatabase::Access> m_throwOn;
};
