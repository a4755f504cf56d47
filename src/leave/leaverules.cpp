/*
 * Free functions for the leave rules: date arithmetic on QDate, integer reading for the days
 * field, and the two field checks, which return a message or nothing.
 */
#include "leave/leaverules.h"

#include <QRegularExpression>

namespace LeaveRules {

QDate minimumStartDate(QDate today)
{
    return today.addDays(noticeDays);
}

qint64 leaveDays(QDate from, QDate to)
{
    // Adding one counts both ends: 10 to 12 June gives 2 + 1 = 3, while 12 to 10 June gives -1.
    return from.daysTo(to) + 1;
}

std::optional<qint64> readInteger(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    // The pattern turns away "1.5", "1e3" or "12 days" before conversion; toLongLong then fails
    // only on values beyond 64 bits.
    if (!integer.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString displayDate(QDate day)
{
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

std::optional<QString> daysError(const QString &daysText)
{
    if (daysText.isEmpty())
        return QStringLiteral("Don't forget to tell us how long!");
    const std::optional<qint64> days = readInteger(daysText);
    // readInteger accepts a sign, so "-2" or "+0" reach this test and fail it as below one.
    if (!days || *days < 1)
        return QStringLiteral("We need a positive number!");
    return std::nullopt;
}

QString remainingText(int days)
{
    return QStringLiteral("Remaining: %1 days").arg(days);
}

bool isBalanceExhausted(int days)
{
    return days <= 0;
}

std::optional<QString> reasonError(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("We need to know why you're escaping!");
    // Trimmed first, so surrounding spaces do not count toward the 10 UTF-16 units.
    if (trimmed.size() < 10)
        return QStringLiteral("Give us at least 10 characters of your vacation dreams!");
    return std::nullopt;
}

} // namespace LeaveRules
