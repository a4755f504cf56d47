/*
 * Formats dates and times by walking an LDML pattern. Quoted text is copied as it stands, and each
 * run of one repeated letter becomes a field in US English. Parsing hands day patterns to Qt and
 * reads ISO 8601 timestamps with one regular expression, converting any zone to local time.
 */
#include "core/datetimeformat.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace DateTimeFormat {
namespace {
// Built once on first use, so month and day names stay English whatever the user's locale.
const QLocale &usEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Zero-pads to at least width digits and never cuts, so "yyyy" for the year 12345 stays five
// digits.
QString padded(int value, qsizetype width)
{
    return QStringLiteral("%1").arg(value, static_cast<int>(width), 10, QLatin1Char('0'));
}

// count is the length of the letter run: "MMM" gives 3. Four or more M give the long month name,
// three the short one, and fewer a padded number. A letter with no case here comes back repeated
// as it stood.
QString field(QChar letter, qsizetype count, QDate day, QTime time)
{
    switch (letter.unicode()) {
    case 'y':
        // "yy" keeps the last two digits, so 2026 gives "26"; any other count pads the full year.
        return count == 2 ? padded(day.year() % 100, 2) : padded(day.year(), count);
    case 'M':
        if (count >= 4)
            return usEnglish().monthName(day.month(), QLocale::LongFormat);
        if (count == 3)
            return usEnglish().monthName(day.month(), QLocale::ShortFormat);
        return padded(day.month(), count);
    case 'd':
        return padded(day.day(), count);
    case 'E':
        return usEnglish().dayName(day.dayOfWeek(), count >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
    case 'H':
        return padded(time.hour(), count);
    case 'h': {
        // Hours 0 and 12 both show as 12, so 00:30 with "h:mm a" is "12:30 AM".
        const int hour12 = time.hour() % 12;
        return padded(hour12 == 0 ? 12 : hour12, count);
    }
    case 'm':
        return padded(time.minute(), count);
    case 's':
        return padded(time.second(), count);
    case 'a':
        return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    default:
        return QString(count, letter);
    }
}

// A quote opens literal text that runs up to the next quote or the pattern's end. Any other run of
// one repeated character becomes a field when it is a letter, else it is copied.
QString formatParts(QDate day, QTime time, QStringView pattern)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            // Two quotes in a row, "''", find their close at i + 1 and write a single quote.
            out += end == i + 1 ? QStringLiteral("'") : pattern.mid(i + 1, end - i - 1).toString();
            // With no closing quote, end is the pattern's size, so i steps past it and the loop
            // stops.
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        out += c.isLetter() ? field(c, run, day, time) : QString(run, c);
        i += run;
    }
    return out;
}
} // namespace

QString format(const QDateTime &moment, QStringView ldmlPattern)
{
    return formatParts(moment.date(), moment.time(), ldmlPattern);
}

QString format(QDate day, QStringView ldmlPattern)
{
    return formatParts(day, QTime(0, 0), ldmlPattern);
}

// Any text that Qt cannot read as a valid date with that pattern gives nullopt.
std::optional<QDate> parseDate(const QString &text, QStringView ldmlPattern)
{
    // Numeric day patterns map one to one onto Qt's own.
    const QDate day = QDate::fromString(text, ldmlPattern.toString());
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QString toTimestampText(const QDateTime &localMoment)
{
    // Milliseconds as three digits and no zone or offset, so parseTimestamp reads the text back as
    // local time.
    return localMoment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> parseTimestamp(QStringView text)
{
    // Built once. Dashes and colons are optional, so "20261215T080307" reads like the dashed form.
    // Time parts after the hour may be left out, and an absent capture reads as 0.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)?)"
        R"(\s*(Z|z|[+-]\d\d(?::?\d\d)?)?$)"));
    const auto match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;

    const QDate day(match.capturedView(1).toInt(), match.capturedView(2).toInt(),
                    match.capturedView(3).toInt());
    // Digits past three are dropped and short ones padded on the right: ",5" gives 500 ms and
    // ".123456" gives 123.
    const QString fraction = match.captured(7).left(3).leftJustified(3, u'0');
    const QTime time(match.capturedView(4).toInt(), match.capturedView(5).toInt(),
                     match.capturedView(6).toInt(), fraction.toInt());
    // Out-of-range fields (month 13, hour 25) are refused rather than rolled over.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;

    const QStringView zone = match.capturedView(8);
    if (zone.isEmpty())
        return QDateTime(day, time);

    int offsetSeconds = 0;
    // "+05:30" and "+0530" both become 5 * 3600 + 30 * 60 = 19800 seconds; "+05" alone gives
    // 18000.
    if (zone != u"Z" && zone != u"z") {
        const QString digits = zone.mid(1).toString().remove(u':');
        offsetSeconds = digits.left(2).toInt() * 3600 + digits.mid(2).toInt() * 60;
        if (zone.front() == u'-')
            offsetSeconds = -offsetSeconds;
    }
    // Built at the fixed offset, then moved to the local zone.
    return QDateTime(day, time, QTimeZone(offsetSeconds)).toLocalTime();
}

} // namespace DateTimeFormat
