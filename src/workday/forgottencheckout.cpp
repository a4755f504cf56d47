/*
 * Finds a check-in before today that no check-out followed, and puts it into words for the
 * employee.
 */
#include "workday/forgottencheckout.h"

#include "core/clock.h"
#include "core/datetimeformat.h"

#include <algorithm>

QString ForgottenCheckOut::text() const
{
    return u"You did not check out on " + DateTimeFormat::format(checkIn, u"EEEE, d MMMM") +
           u" (checked in at " + DateTimeFormat::format(checkIn, u"HH:mm") + u").";
}

std::optional<ForgottenCheckOut> ForgottenCheckOut::find(const QList<LogEntry> &known)
{
    const QDate today = Clock::currentDateTime().date();
    QList<LogEntry> taps;
    std::copy_if(known.cbegin(), known.cend(), std::back_inserter(taps),
                 [](const LogEntry &entry) { return entry.isCheckIn() || entry.isCheckOut(); });
    const auto next = std::find_if(taps.cbegin(), taps.cend(), [today](const LogEntry &entry) {
        return entry.timestamp.date() >= today;
    });
    // Relies on known being in time order: next is the first tap today or later, and last is the
    // final tap before today.
    if (next == taps.cbegin())
        return std::nullopt;
    const LogEntry &last = *std::prev(next);
    // A forgotten check-out is reported only when the last earlier tap is a check-in and the first
    // tap from today, if any, is a check-in too.
    if (!last.isCheckIn() || (next != taps.cend() && !next->isCheckIn()))
        return std::nullopt;
    return ForgottenCheckOut{last.timestamp};
}
