/*
 * Turns the shown month, the loading flag and the server's summary into what the monthly summary
 * panel shows. The checks run in a fixed order. A future month gives a message even while loading;
 * otherwise loading gives the progress form. After that, an empty or malformed summary gives a
 * message, and only an "attendance_summary" object yields the six counter rows. Each row's bar is
 * its value's share of a denominator, clamped to 0..1.
 */
#include "calendar/monthlysummary.h"

#include "core/datetimeformat.h"

#include <algorithm>

namespace {
MonthlySummary messageForm(const QString &text, bool warning = false)
{
    MonthlySummary summary;
    summary.message = text;
    summary.warning = warning;
    return summary;
}

double share(int value, int denominator)
{
    // The clamp keeps a bar inside its track when the counters disagree: 5 late arrivals over 3
    // present days gives 1.0. A zero denominator gives 0 and is never divided by.
    return denominator > 0 ? std::clamp(double(value) / denominator, 0.0, 1.0) : 0.0;
}
} // namespace

MonthlySummary MonthlySummary::of(QDate shownMonth, bool loading, const QJsonObject &summary, QDate today)
{
    // Both dates move to day 1, so the comparison is by month alone and any day of a later month
    // counts as future.
    const QDate month(shownMonth.year(), shownMonth.month(), 1);
    const QDate thisMonth(today.year(), today.month(), 1);
    if (month > thisMonth)
        return messageForm(QStringLiteral("Future month data is not available"));
    if (loading) {
        MonthlySummary result;
        result.form = Form::Loading;
        return result;
    }
    if (summary.isEmpty())
        return messageForm(QStringLiteral("No attendance data available for this month"));
    const QJsonValue counters = summary.value(QStringLiteral("attendance_summary"));
    if (!counters.isObject())
        return messageForm(QStringLiteral("Invalid data format received from server"), true);

    const QJsonObject values = counters.toObject();
    // A counter that is missing or not a number reads as 0.
    const auto count = [&values](const char *name) { return values.value(QLatin1String(name)).toInt(0); };
    const int present = count("present_days");
    const int absent = count("absent_days");
    const int holidays = count("holiday_days");
    // Both late arrival levels are summed into one row.
    const int late = count("late_arrivals_level_1") + count("late_arrivals_level_2");
    const int early = count("early_arrivals");
    const int sitting = count("late_sittings");

    MonthlySummary result;
    result.form = Form::Counters;
    // For the current month the heading notes that the counts only run up to today, for example
    // "(Up to Mar 05)".
    if (month == thisMonth)
        result.heading = u"Monthly Summary \n(Up to " + DateTimeFormat::format(today, u"MMM dd") + u')';
    // Present and Absent share the denominator present + absent, so with 15 present and 5 absent
    // their bars are 0.75 and 0.25. Holidays add themselves to it, and the late, early and sitting
    // rows are shares of the present days.
    result.rows = {
        {QStringLiteral("Present"), present, Counter::Present, QStringLiteral("check_circle_outline"),
         share(present, present + absent)},
        {QStringLiteral("Absent"), absent, Counter::Absent, QStringLiteral("highlight_off"),
         share(absent, present + absent)},
        {QStringLiteral("Holidays"), holidays, Counter::Holidays, QStringLiteral("event"),
         share(holidays, present + absent + holidays)},
        {QStringLiteral("Late Arrivals"), late, Counter::LateArrivals, QStringLiteral("access_time"),
         share(late, present)},
        {QStringLiteral("Early Arrivals"), early, Counter::EarlyArrivals, QStringLiteral("schedule"),
         share(early, present)},
        {QStringLiteral("Late Sitting"), sitting, Counter::LateSitting, QStringLiteral("timer"),
         share(sitting, present)},
    };
    // Holidays are not counted among the working days.
    result.totalWorkingDays = present + absent;
    return result;
}
