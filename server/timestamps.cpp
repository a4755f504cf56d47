/*
 * Converts between text and Qt date and time values: it parses client timestamps and plain dates,
 * and formats timestamps, dates and 12-hour display times. Parsing checks the shape with a regular
 * expression, then leaves range checks to QDate and QTime.
 */
#include "timestamps.h"

#include <QLocale>
#include <QRegularExpression>

std::optional<QDateTime> parseTimestamp(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto date = parseDate(match.captured(1));
    // The fraction is cut or padded to milliseconds: "5" becomes "500", "123456" becomes "123",
    // and no fraction gives 0. Missing seconds are an empty capture, which reads as 0.
    const QString fraction = match.captured(5).leftJustified(3, QLatin1Char('0')).left(3);
    const QTime time(match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt(),
                     fraction.toInt());
    // The pattern alone would let through month 13 or hour 25; the validity checks refuse them
    // here.
    if (!date || !time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

QString timestampText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString formattedTime(const QDateTime &moment)
{
    // A fixed US English locale keeps the AM/PM text the same whatever the system locale is.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(moment.time(), QStringLiteral("hh:mm:ss AP"));
}

std::optional<QDate> parseDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString dateText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
