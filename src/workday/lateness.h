#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// How late a check-in is against the day's scheduled start: the whole minutes that passed from
// the start (its hour and minute) on `day` to the moment counted, truncated toward zero. So
// 7 min 59 s is 7 minutes, a moment past midnight still counts from the evening's start, and a
// clock change in between counts as the time that passed. Negative when early.
struct Lateness
{
    // More than this is late.
    static constexpr qint64 lateAfterMinutes = 7;

    QString scheduledTime; // the start as get_shift_time.php sent it
    QDate day;             // the day whose start it counts from
    qint64 minutes = 0;

    bool isLate() const { return minutes > lateAfterMinutes; }

    // Nothing when the start is not a clock time; why goes to `error`.
    static std::optional<Lateness> at(const QString &scheduledTime, QDate day, const QDateTime &now,
                                      QString *error = nullptr);
};

// A late check-in waiting for its reason: what the screen that asks for it is handed.
struct LateArrival
{
    QString employeeId;
    Lateness lateness; // as it was at the tap
};
