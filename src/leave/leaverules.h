#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The rules of a leave request that hold whatever screen asks.
namespace LeaveRules {

// Leave must start this many calendar days after today.
constexpr int noticeDays = 3;

// The earliest permitted first day: three days after today (today 14 June: 17 June).
QDate minimumStartDate(QDate today);
// Days from the first to the last, both counted, weekends and holidays alike (the same day: 1).
qint64 leaveDays(QDate from, QDate to);
// Decimal digits with an optional leading sign, surrounding white space ignored; nothing for any
// other text (or one beyond 64 bits).
std::optional<qint64> readInteger(const QString &text);
// 7 June 2025 as "7/6/2025".
QString displayDate(QDate day);

// The balance as the leave panel and the dialog show it: "Remaining: {n} days".
QString remainingText(int days);
// None left, or less than none: shown as a warning. A request can still be sent: the server
// decides.
bool isBalanceExhausted(int days);

// The field messages; nothing when the text passes.
std::optional<QString> daysError(const QString &daysText);
std::optional<QString> reasonError(const QString &reason);

} // namespace LeaveRules
