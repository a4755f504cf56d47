#pragma once

#include <QCoroTask>
#include <QDate>
#include <QMap>
#include <QString>
#include <optional>

class SettingsStore;

// A day on which the calendar shows no work for the employee.
enum class DayOff { Holiday, WeeklyOff, AlternateOff, AnnualLeave };

// What the reminders know of the employee's shifts, fetched once a day and kept in the settings
// store, so they work offline: the shift start as get_shift_time.php sent it, and the days off
// among the days it covers (from its first day on, daysAhead of them).
struct ShiftPlan
{
    static constexpr int daysAhead = 14;

    QDate from;
    // Empty: the server named no start.
    QString shiftStart;
    QMap<QDate, DayOff> daysOff;

    bool covers(QDate day) const { return from.isValid() && day >= from && day < from.addDays(daysAhead); }
    bool isDayOff(QDate day) const { return daysOff.contains(day); }

    // Nothing when none is kept for the employee or what is kept does not read.
    static std::optional<ShiftPlan> read(const SettingsStore &settings, const QString &employeeId);
    bool write(SettingsStore &settings, const QString &employeeId) const;

    friend bool operator==(const ShiftPlan &, const ShiftPlan &) = default;
};

// Where a plan comes from (the attendance server's shift time and calendar lists).
class ShiftPlanSource
{
public:
    virtual ~ShiftPlanSource() = default;
    // The plan from the given day on, or nothing when the server could not tell all of it (no
    // reply, a list that did not load): a day off must not pass for a working day.
    virtual QCoro::Task<std::optional<ShiftPlan>> fetch(QString employeeId, QDate from) = 0;
};
