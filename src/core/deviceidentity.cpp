/*
 * Asks Qt for the host name on every call and caches nothing.
 */
#include "core/deviceidentity.h"

#include <QSysInfo>

QString DeviceIdentity::computerName() const
{
    return QSysInfo::machineHostName();
}
