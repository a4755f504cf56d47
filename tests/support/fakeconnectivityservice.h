/*
 * A ConnectivityService whose kind tests set by hand, and which can be made to throw when asked.
 */
#pragma once

#include "core/connectivityservice.h"

#include <stdexcept>

// A connection that tests switch by hand.
class FakeConnectivityService final : public ConnectivityService
{
    Q_OBJECT

public:
    explicit FakeConnectivityService(ConnectionKind kind = ConnectionKind::Ethernet,
                                     QObject *parent = nullptr)
        : ConnectivityService(parent), m_kind(kind)
    {}
    ConnectionKind currentKind() const override
    {
        if (m_failing)
            throw std::runtime_error("connectivity service failed");
        return m_kind;
    }
    // While set, asking for the kind throws.
    void setFailing(bool failing) { m_failing = failing; }
    void setKind(ConnectionKind kind)
    {
        m_kind = kind;
        // Emitted on every call, even when the kind does not change.
        emit kindChanged(kind);
    }

private:
    ConnectionKind m_kind;
    // Off by default, so a new fake answers with its kind.
    bool m_failing = false;
};
