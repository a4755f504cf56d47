#pragma once

#include <QString>

// Reading host names and replies as IP addresses with the C library alone: the program starts
// without Qt's network library.
namespace IpAddress {
// "localhost" in any case, or an address of this computer's own: 127.0.0.0/8, ::1 and IPv4
// loopback written as IPv6 (::ffff:127.0.0.1). IPv4 may be written in any form the C library's
// inet_aton reads ("127.1", "0x7f.0.0.1"); white space around is ignored.
bool isLoopback(const QString &host);
// Nothing but an IPv4 address as four dotted numbers or an IPv6 address without a scope id,
// white space around it aside.
bool isPlainAddress(const QString &text);
} // namespace IpAddress
