#include "core/ipaddress.h"

#include <QList>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>

namespace {
// The C library reads ASCII up to a NUL, and inet_aton stops at white space, taking what comes
// after for nothing: text holding either is no address.
std::optional<QByteArray> plainAscii(QStringView text)
{
    if (text.isEmpty() || std::any_of(text.begin(), text.end(),
                                      [](QChar c) { return c.unicode() <= u' ' || c.unicode() >= 0x7f; }))
        return std::nullopt;
    return text.toLatin1();
}

// IPv4 as inet_aton reads it: up to four numbers, decimal, octal after a leading 0 or
// hexadecimal after 0x, the last one filling the bytes left, so "127.1" is 127.0.0.1 and
// "2130706433" is too.
std::optional<quint32> ipv4(QStringView text)
{
    const std::optional<QByteArray> ascii = plainAscii(text);
    in_addr address{};
    if (!ascii || inet_aton(ascii->constData(), &address) == 0)
        return std::nullopt;
    return ntohl(address.s_addr);
}

bool isDottedQuad(QStringView text)
{
    const auto parts = text.split(u'.');
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](QStringView part) {
               return !part.isEmpty() && part.size() <= 3 &&
                      std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
           });
}

std::optional<in6_addr> ipv6(QStringView text)
{
    const std::optional<QByteArray> ascii = plainAscii(text);
    in6_addr address{};
    if (!ascii || inet_pton(AF_INET6, ascii->constData(), &address) != 1)
        return std::nullopt;
    return address;
}
} // namespace

namespace IpAddress {
bool isLoopback(const QString &host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    if (const std::optional<quint32> address = ipv4(trimmed))
        return *address >> 24 == 127;
    // A scope id names the interface the address is reached through; it is loopback all the same.
    const qsizetype scope = trimmed.indexOf(u'%');
    if (scope >= 0 && trimmed.indexOf(u'%', scope + 1) >= 0)
        return false;
    const std::optional<in6_addr> address = ipv6(scope < 0 ? trimmed : QStringView(trimmed).left(scope));
    return address && (IN6_IS_ADDR_LOOPBACK(&*address) ||
                       (IN6_IS_ADDR_V4MAPPED(&*address) && address->s6_addr[12] == 127));
}

bool isPlainAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (isDottedQuad(trimmed))
        return ipv4(trimmed).has_value();
    return ipv6(trimmed).has_value();
}
} // namespace IpAddress
