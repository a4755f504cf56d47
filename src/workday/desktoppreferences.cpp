/*
 * Reads the employee's desktop preferences from the settings store, with each missing flag falling
 * back to its default, and writes all five back in one writeAll call.
 */
#include "workday/desktoppreferences.h"

#include "core/settingsstore.h"
#include "workday/workdaykeys.h"

namespace {
int minutesBetween(const SettingsStore &settings, const QString &key, int low, int high, int fallback)
{
    const std::optional<qint64> value = settings.readInt(key);
    // A missing value, or one outside low to high inclusive, gives the fallback: a workday of 30
    // minutes is below minWorkdayMinutes of 60, so it reads as 540.
    return value && *value >= low && *value <= high ? static_cast<int>(*value) : fallback;
}
} // namespace

DesktopPreferences DesktopPreferences::read(const SettingsStore &settings)
{
    DesktopPreferences preferences;
    preferences.remindersEnabled = settings.readBool(SettingsKeys::remindersEnabled).value_or(true);
    // Zero is allowed here, so the reminder may come at the shift start itself.
    preferences.minutesAfterShiftStart =
        minutesBetween(settings, SettingsKeys::reminderMinutesAfterShiftStart, 0, maxMinutesAfterShiftStart,
                       defaultMinutesAfterShiftStart);
    preferences.workdayMinutes = minutesBetween(settings, SettingsKeys::reminderWorkdayMinutes,
                                                minWorkdayMinutes, maxWorkdayMinutes, defaultWorkdayMinutes);
    preferences.keepRunningInTray = settings.readBool(SettingsKeys::keepRunningInTray).value_or(true);
    preferences.highContrast = settings.readBool(SettingsKeys::highContrast).value_or(false);
    return preferences;
}

bool DesktopPreferences::write(SettingsStore &settings) const
{
    // The minute counts are widened to qint64, the type readInt gives back.
    return settings.writeAll({{SettingsKeys::remindersEnabled, remindersEnabled},
                              {SettingsKeys::reminderMinutesAfterShiftStart, qint64(minutesAfterShiftStart)},
                              {SettingsKeys::reminderWorkdayMinutes, qint64(workdayMinutes)},
                              {SettingsKeys::keepRunningInTray, keepRunningInTray},
                              {SettingsKeys::highContrast, highContrast}});
}
