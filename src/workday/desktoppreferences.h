#pragma once

class SettingsStore;

// The employee's choices for Vorlane away from its window and for its looks (the Settings
// dialog), kept in the settings store. A value that is missing or out of range reads as its default. Starting
// with the computer is not kept here: the computer's own entry says it (core/autostart.h).
struct DesktopPreferences
{
    static constexpr int defaultMinutesAfterShiftStart = 10;
    static constexpr int maxMinutesAfterShiftStart = 240;
    static constexpr int defaultWorkdayMinutes = 9 * 60;
    static constexpr int minWorkdayMinutes = 60;
    static constexpr int maxWorkdayMinutes = 16 * 60;

    bool remindersEnabled = true;
    // "Not checked in" comes this long after the shift start.
    int minutesAfterShiftStart = defaultMinutesAfterShiftStart;
    // "Still checked in" comes this long after the check-in.
    int workdayMinutes = defaultWorkdayMinutes;
    bool keepRunningInTray = true;
    bool highContrast = false;

    static DesktopPreferences read(const SettingsStore &settings);
    // In one write; false (printed) when it did not reach the disk.
    bool write(SettingsStore &settings) const;

    friend bool operator==(const DesktopPreferences &, const DesktopPreferences &) = default;
};
