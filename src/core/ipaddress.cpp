#include "core/ipaddress.h"

#include <QList>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>

namespace {
constexpr quint64 largestIpv4 = 0xffffffff;

// What the character counts for as a digit; 16 when it is none in any base used here.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 16;
}

// One number of an IPv4 address: decimal, octal after a leading 0, hexadecimal after 0x.
std::optional<quint64> ipv4Number(QStringView text)
{
    int base = 10;
    if (text.size() > 1 && text.front() == u'0') {
        const bool hex = text[1] == u'x' || text[1] == u'X';
        base = hex ? 16 : 8;
        text = text.sliced(hex ? 2 : 1);
    }
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c);
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > largestIpv4)
            return std::nullopt;
    }
    return value;
}

// IPv4 as inet_aton reads it: up to four numbers, the last one filling the bytes left, so
// "127.1" is 127.0.0.1 and "2130706433" is too.
std::optional<quint32> ipv4(QStringView text)
{
    const auto parts = text.split(u'.');
    if (parts.size() > 4)
        return std::nullopt;
    quint64 address = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<quint64> number = ipv4Number(parts[i]);
        const int bits = i == parts.size() - 1 ? 8 * int(4 - i) : 8;
        if (!number || *number >> bits)
            return std::nullopt;
        address = (address << bits) | *number;
    }
    return quint32(address);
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
    // inet_pton reads up to a NUL and knows only ASCII.
    if (std::any_of(text.begin(), text.end(),
                    [](QChar c) { return c.unicode() == 0 || c.unicode() >= 0x80; }))
        return std::nullopt;
    in6_addr address{};
    if (inet_pton(AF_INET6, text.toLatin1().constData(), &address) != 1)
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
