/*
 * Serves a fixed byte array once through a read-only sequential device, moving a read position
 * forward and never back.
 */
#include "network/unrepeatablebody.h"

#include <algorithm>
#include <cstring>

UnrepeatableBody::UnrepeatableBody(QByteArray bytes, QObject *parent)
    : QIODevice(parent), m_bytes(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

qint64 UnrepeatableBody::bytesAvailable() const
{
    // Counts the unread bytes plus whatever QIODevice already holds in its own buffer.
    return m_bytes.size() - m_position + QIODevice::bytesAvailable();
}

qint64 UnrepeatableBody::readData(char *data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, m_bytes.size() - m_position);
    std::memcpy(data, m_bytes.constData() + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

qint64 UnrepeatableBody::writeData(const char *, qint64)
{
    return -1;
}
