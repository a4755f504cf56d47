/*
 * Keeps a shift plan as compact JSON text under a settings key for each employee and reads it
 * back. write turns each day off into a "yyyy-MM-dd" key and a name from a fixed table. read
 * reverses both through the same table and pattern. Any part that does not read makes the whole
 * plan read as nothing.
 */
#include "workday/shiftplan.h"

#include "core/datetimeformat.h"
#include "core/settingsstore.h"
#include "workday/workdaykeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace {
constexpr QStringView datePattern = u"yyyy-MM-dd";
// Both directions use this table. A DayOff missing from it would be written as an empty name,
// which dayOffNamed then fails to match.
const std::array<std::pair<DayOff, QString>, 4> dayOffNames{{
    {DayOff::Holiday, QStringLiteral("holiday")},
    {DayOff::WeeklyOff, QStringLiteral("weekly_off")},
    {DayOff::AlternateOff, QStringLiteral("alternate_off")},
    {DayOff::AnnualLeave, QStringLiteral("annual_leave")},
}};

QString nameOf(DayOff off)
{
    for (const auto &[value, name] : dayOffNames)
        if (value == off)
            return name;
    return {};
}

std::optional<DayOff> dayOffNamed(const QString &text)
{
    for (const auto &[value, name] : dayOffNames)
        if (name == text)
            return value;
    return std::nullopt;
}
} // namespace

std::optional<ShiftPlan> ShiftPlan::read(const SettingsStore &settings, const QString &employeeId)
{
    const std::optional<QString> text = settings.readString(SettingsKeys::shiftPlan(employeeId));
    if (!text)
        return std::nullopt;
    // Text that is not a JSON object gives an empty object. "from" is then missing, so nothing is
    // returned.
    const QJsonObject object = QJsonDocument::fromJson(text->toUtf8()).object();
    const std::optional<QDate> from = DateTimeFormat::parseDate(object[u"from"].toString(), datePattern);
    if (!from)
        return std::nullopt;
    // A missing or non-text shift_start reads as an empty start.
    ShiftPlan plan{*from, object[u"shift_start"].toString(), {}};
    const QJsonObject daysOff = object[u"days_off"].toObject();
    for (auto it = daysOff.begin(); it != daysOff.end(); ++it) {
        const std::optional<QDate> day = DateTimeFormat::parseDate(it.key(), datePattern);
        const std::optional<DayOff> off = dayOffNamed(it.value().toString());
        // One unreadable day-off entry drops the whole plan rather than the entry, so no day off
        // is passed over as a working day.
        if (!day || !off)
            return std::nullopt;
        plan.daysOff.insert(*day, *off);
    }
    return plan;
}

bool ShiftPlan::write(SettingsStore &settings, const QString &employeeId) const
{
    QJsonObject daysOffObject;
    for (auto it = daysOff.cbegin(); it != daysOff.cend(); ++it)
        daysOffObject.insert(DateTimeFormat::format(it.key(), datePattern), nameOf(it.value()));
    const QJsonObject object{{QStringLiteral("from"), DateTimeFormat::format(from, datePattern)},
                             {QStringLiteral("shift_start"), shiftStart},
                             {QStringLiteral("days_off"), daysOffObject}};
    // Returns whether the store wrote the text.
    return settings.writeString(SettingsKeys::shiftPlan(employeeId),
                                QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}
