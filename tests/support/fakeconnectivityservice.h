#pragma once

#include "core/connectivityservice.h"

// A connection that tests switch by hand.
class FakeConnectivityService final : public ConnectivityService
{
    Q_OBJECT

public:
    explicit FakeConnectivityService(ConnectionKind kind = ConnectionKind::Ethernet,
                                     QObject *parent = nullptr)
        : ConnectivityService(parent), m_kind(kind)
    {}
    ConnectionKind currentKind() const override { return m_kind; }
    void setKind(ConnectionKind kind)
    {
        m_kind = kind;
        emit kindChanged(kind);
    }

private:
    ConnectionKind m_kind;
};
