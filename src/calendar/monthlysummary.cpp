#include "calendar/monthlysummary.h"

#include "core/datetimeformat.h"

#include <algorithm>

namespace {
MonthlySummary messageForm(const QString &text, quint32 background, quint32 border, quint32 textColor)
{
    MonthlySummary summary;
    summary.message = text;
    summary.background = background;
    summary.border = border;
    summary.textColor = textColor;
    return summary;
}

double share(int value, int denominator)
{
    return denominator > 0 ? std::clamp(double(value) / denominator, 0.0, 1.0) : 0.0;
}
} // namespace

MonthlySummary MonthlySummary::of(QDate shownMonth, bool loading, const QJsonObject &summary, QDate today)
{
    const QDate month(shownMonth.year(), shownMonth.month(), 1);
    const QDate thisMonth(today.year(), today.month(), 1);
    if (month > thisMonth)
        return messageForm(QStringLiteral("Future month data is not available"), 0x1A9E9E9E, 0x339E9E9E,
                           0xFF757575);
    if (loading) {
        MonthlySummary result;
        result.form = Form::Loading;
        return result;
    }
    if (summary.isEmpty())
        return messageForm(QStringLiteral("No attendance data available for this month"), 0x1A9E9E9E,
                           0x339E9E9E, 0xFF757575);
    const QJsonValue counters = summary.value(QStringLiteral("attendance_summary"));
    if (!counters.isObject())
        return messageForm(QStringLiteral("Invalid data format received from server"), 0x1AFF9800, 0x33FF9800,
                           0xFFFB8C00);

    const QJsonObject values = counters.toObject();
    const auto count = [&values](const char *name) { return values.value(QLatin1String(name)).toInt(0); };
    const int present = count("present_days");
    const int absent = count("absent_days");
    const int holidays = count("holiday_days");
    const int late = count("late_arrivals_level_1") + count("late_arrivals_level_2");
    const int early = count("early_arrivals");
    const int sitting = count("late_sittings");

    MonthlySummary result;
    result.form = Form::Counters;
    if (month == thisMonth)
        result.heading = u"Monthly Summary \n(Up to " + DateTimeFormat::format(today, u"MMM dd") + u')';
    result.rows = {
        {QStringLiteral("Present"), present, 0xFF10B981, QStringLiteral("check_circle_outline"),
         share(present, present + absent)},
        {QStringLiteral("Absent"), absent, 0xFFEF4444, QStringLiteral("highlight_off"),
         share(absent, present + absent)},
        {QStringLiteral("Holidays"), holidays, 0xFF8B5CF6, QStringLiteral("event"),
         share(holidays, present + absent + holidays)},
        {QStringLiteral("Late Arrivals"), late, 0xFFF59E0B, QStringLiteral("access_time"),
         share(late, present)},
        {QStringLiteral("Early Arrivals"), early, 0xFF06B6D4, QStringLiteral("schedule"),
         share(early, present)},
        {QStringLiteral("Late Sitting"), sitting, 0xFF84CC16, QStringLiteral("timer"),
         share(sitting, present)},
    };
    result.totalWorkingDays = present + absent;
    return result;
}
