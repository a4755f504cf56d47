#pragma once

#include <QString>

// The computer's own name, asked anew on every call (it can change while the app runs).
class DeviceIdentity
{
public:
    virtual ~DeviceIdentity() = default;
    // Empty when the system cannot tell.
    virtual QString computerName() const;
};
