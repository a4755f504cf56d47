#pragma once

#include "workday/logentry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A check-in left open on an earlier day: the last tap before today is a check-in, and the tap
// after it (if any) is not a check-out. A check-out after midnight closes the evening's
// check-in; a check-in today does not close yesterday's. Nothing is recorded or sent for it:
// the employee is only told.
struct ForgottenCheckOut
{
    QDateTime checkIn;

    // "You did not check out on Monday, 14 December (checked in at 08:57)."
    QString text() const;

    // Over every known tap, oldest first; "today" is the Clock's.
    static std::optional<ForgottenCheckOut> find(const QList<LogEntry> &known);

    friend bool operator==(const ForgottenCheckOut &, const ForgottenCheckOut &) = default;
};
