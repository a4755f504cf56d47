#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class SettingsStore;

// The check-in/check-out button pair.
enum class AttendanceButtonState {
    canCheckIn,         // no check-in open today
    checkedInTooRecent, // checked in less than 30 minutes ago
    canCheckOut,        // checked in 30 minutes ago or longer
};

// Per employee and calendar day, the type and moment of the last tap, in the settings store.
// "Now" and "today" come from the Clock; differences are whole units truncated
// toward zero (59 min 59 s is 59 minutes; a stored moment in the future gives a negative one).
//
// The settings store answers synchronously, so these are plain calls.
class AttendanceLocalState
{
public:
    static constexpr qint64 cooldownSeconds = 60;
    static constexpr qint64 tooRecentMinutes = 30;

    static AttendanceButtonState readState(const SettingsStore &store, const QString &employeeId);
    // Whether the tap memory reached the disk. Without it the 60-second cooldown has nothing
    // to go by, so the caller prints a failure; the tap itself goes on.
    [[nodiscard]] static bool recordTap(SettingsStore &store, const QString &employeeId, const QString &type);
    static bool isWithinCooldown(const SettingsStore &store, const QString &employeeId);
    static void reconcileFromServer(SettingsStore &store, const QString &employeeId, const QDateTime &time,
                                    const QString &type);
    // When a check-in of today stops being too recent, or nothing when it is not.
    static std::optional<QDateTime> tooRecentUntil(const SettingsStore &store, const QString &employeeId);

    // The last tap of a day: its type, and its moment unless that does not read.
    struct LastTap
    {
        QString type;
        std::optional<QDateTime> moment;
    };
    static std::optional<LastTap> lastTap(const SettingsStore &store, const QString &employeeId, QDate day);

    // Today's memory as it stands, to put back when a tap turns out not to have been stored.
    struct Memory
    {
        QDate day;
        std::optional<QString> lastType;
        std::optional<QString> lastTimestamp;
    };
    static Memory remember(const SettingsStore &store, const QString &employeeId);
    static void restore(SettingsStore &store, const QString &employeeId, const Memory &memory);

private:
    static std::optional<QDateTime> lastTimestamp(const SettingsStore &store, const QString &employeeId,
                                                  QDate day);
};

QString attendanceButtonStateName(AttendanceButtonState state);
