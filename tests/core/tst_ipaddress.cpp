/*
 * Drives IpAddress::isLoopback and IpAddress::isPlainAddress over one table of strings, each row
 * giving the expected answer of both. isLoopback takes the forms a host name may use: shortened,
 * single-number, hexadecimal and octal IPv4, and IPv6 with a scope id. isPlainAddress takes only a
 * full dotted quad or a bare IPv6 address. Both ignore white space around the text and refuse
 * anything else after it.
 */
#include "core/ipaddress.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Host names and echo service replies read as IP addresses.
class TestIpAddress : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("loopback");
        QTest::addColumn<bool>("plain");

        // Adds one row whose name is the data tag QTest reports when that row fails.
        const auto row = [](const char *name, const QString &text, bool loopback, bool plain) {
            QTest::newRow(name) << text << loopback << plain;
        };
        row("localhost in any case", u"LocalHost"_s, true, false);
        // Unlike the mixed-case name above, a trailing dot is not taken as localhost.
        row("localhost with a dot", u"localhost."_s, false, false);
        row("loopback", u"127.0.0.1"_s, true, true);
        // The whole 127 network counts as loopback; the two rows below are the nearest addresses
        // just outside it.
        row("loopback network's end", u"127.255.255.254"_s, true, true);
        row("below loopback", u"126.255.255.255"_s, false, true);
        row("above loopback", u"128.0.0.1"_s, false, true);
        row("white space around", u" 127.0.0.1\n"_s, true, true);
        row("text after", u"127.0.0.1 x"_s, false, false);
        // Shortened forms are loopback for a host, never an echo service's dotted quad.
        row("three numbers", u"1.2.3"_s, false, false);
        row("two numbers", u"127.1"_s, true, false);
        row("one number", u"2130706433"_s, true, false);
        row("hexadecimal", u"0x7f.0.0.1"_s, true, false);
        // A leading zero makes a number octal.
        row("zeros before numbers", u"127.000.000.001"_s, true, true);
        row("octal dotted quad", u"077.1.1.1"_s, false, true);
        // 0177 in octal is 127, so this is loopback, yet it is not plain while the three-digit 077
        // above is.
        row("octal 127", u"0177.0.0.1"_s, true, false);
        row("octal that is 87", u"00127.0.0.1"_s, false, false);
        row("not octal digits", u"089.1.1.1"_s, false, false);
        row("number too large", u"256.1.1.1"_s, false, false);
        // After two numbers the last fills 24 bits, and 16777216 is 2^24, one past the largest.
        row("last number too large", u"127.16777216"_s, false, false);
        row("more than 32 bits", u"4294967296"_s, false, false);
        row("five numbers", u"1.2.3.4.5"_s, false, false);
        row("dot at the end", u"127.0.0.1."_s, false, false);
        row("empty number", u"127..0.1"_s, false, false);
        row("ipv6 loopback", u"::1"_s, true, true);
        row("ipv6 loopback in full", u"0:0:0:0:0:0:0:1"_s, true, true);
        row("ipv6 loopback with white space", u"\t::1 "_s, true, true);
        row("ipv6 any", u"::"_s, false, true);
        row("ipv6 upper case", u"2001:DB8::1"_s, false, true);
        // With the ffff group the embedded IPv4 address decides loopback; 7f00:1 in hex groups is
        // 127.0.0.1.
        row("ipv4 loopback as ipv6", u"::ffff:127.1.2.3"_s, true, true);
        row("ipv4 loopback as ipv6 in hex", u"::FFFF:7f00:1"_s, true, true);
        row("other ipv4 as ipv6", u"::ffff:128.0.0.1"_s, false, true);
        // Without the ffff group the trailing quad is not treated as IPv4, so this is not
        // loopback.
        row("ipv4-compatible is not mapped", u"::127.0.0.1"_s, false, true);
        row("leading zero inside ipv6", u"::ffff:127.0.0.01"_s, false, false);
        // A scope id, even an empty one, keeps ::1 loopback but stops it being plain.
        row("scope id", u"::1%eth0"_s, true, false);
        row("empty scope id", u"::1%"_s, true, false);
        row("link-local with scope id", u"fe80::1%eth0"_s, false, false);
        row("two scope ids", u"::1%a%b"_s, false, false);
        row("brackets", u"[::1]"_s, false, false);
        row("two gaps", u"1::2::3"_s, false, false);
        row("nine groups", u"1:2:3:4:5:6:7:8:9"_s, false, false);
        row("gap after eight groups", u"1:2:3:4:5:6:7:8::"_s, false, false);
        row("five hex digits", u"::00001"_s, false, false);
        row("empty", QString(), false, false);
        row("name", u"abc"_s, false, false);
        row("network", u"1.2.3.4/24"_s, false, false);
        // Digits of another script are not read as numbers.
        row("other digits", u"١٢٧.0.0.1"_s, false, false);
        // The NUL does not end the text; what follows it makes both answers false.
        row("text after a NUL", u"::1"_s + QChar(0) + u"x"_s, false, false);
    }

    void answers()
    {
        QFETCH(QString, text);
        QFETCH(bool, loopback);
        QFETCH(bool, plain);
        QCOMPARE(IpAddress::isLoopback(text), loopback);
        QCOMPARE(IpAddress::isPlainAddress(text), plain);
    }
};

QTEST_GUILESS_MAIN(TestIpAddress)
#include "tst_ipaddress.moc"
