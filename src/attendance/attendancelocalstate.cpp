/*
 * Keeps each employee's last tap of a calendar day as two settings entries, a type and a timestamp
 * text, and derives the button state, cooldown and too-recent deadline from today's pair.
 * recordTap writes both entries at the current Clock moment, while reconcileFromServer moves them
 * forward only for a later server time. remember and restore snapshot today's raw strings and put
 * them back, removing entries that were absent.
 */
#include "attendance/attendancelocalstate.h"

#include "attendance/attendancekeys.h"
#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/settingsstore.h"

std::optional<QDateTime> AttendanceLocalState::lastTimestamp(const SettingsStore &store,
                                                             const QString &employeeId, QDate day)
{
    const auto text = store.readString(SettingsKeys::attStateLastTs(employeeId, day));
    if (!text)
        return std::nullopt;
    return DateTimeFormat::parseTimestamp(*text);
}

std::optional<AttendanceLocalState::LastTap>
AttendanceLocalState::lastTap(const SettingsStore &store, const QString &employeeId, QDate day)
{
    const auto type = store.readString(SettingsKeys::attStateLastType(employeeId, day));
    if (!type)
        return std::nullopt;
    // The type alone decides whether there is a tap; a timestamp that does not read only leaves
    // the moment empty.
    return LastTap{*type, lastTimestamp(store, employeeId, day)};
}

AttendanceButtonState AttendanceLocalState::readState(const SettingsStore &store, const QString &employeeId)
{
    const QDateTime now = Clock::currentDateTime();
    const QDate today = now.date();
    const auto lastType = store.readString(SettingsKeys::attStateLastType(employeeId, today));
    // Only a last type of time_in counts as checked in; any other type, or none, gives canCheckIn.
    // Example: check-in at 09:00, now 09:29:59 is 29 minutes, too recent; at 09:30:00 it is 30,
    // canCheckOut.
    if (lastType && *lastType == QLatin1String("time_in")) {
        const auto last = lastTimestamp(store, employeeId, today);
        // Integer division truncates toward zero: whole units.
        if (last && last->msecsTo(now) / 60000 < tooRecentMinutes)
            return AttendanceButtonState::checkedInTooRecent;
        // A time_in whose timestamp is missing or does not read also lands here.
        return AttendanceButtonState::canCheckOut;
    }
    return AttendanceButtonState::canCheckIn;
}

bool AttendanceLocalState::recordTap(SettingsStore &store, const QString &employeeId, const QString &type)
{
    const QDateTime now = Clock::currentDateTime();
    // Both keys in one write to disk.
    return store.writeAll(
        {{SettingsKeys::attStateLastType(employeeId, now.date()), type},
         {SettingsKeys::attStateLastTs(employeeId, now.date()), DateTimeFormat::toTimestampText(now)}});
}

bool AttendanceLocalState::isWithinCooldown(const SettingsStore &store, const QString &employeeId)
{
    const QDateTime now = Clock::currentDateTime();
    const auto last = lastTimestamp(store, employeeId, now.date());
    if (!last)
        return false;
    // Example: 59 999 ms is 59 seconds, still within; a stored moment in the future counts as
    // within until a minute after it.
    return last->msecsTo(now) / 1000 < cooldownSeconds;
}

void AttendanceLocalState::reconcileFromServer(SettingsStore &store, const QString &employeeId,
                                               const QDateTime &time, const QString &type)
{
    const QDate day = time.date();
    const auto last = lastTimestamp(store, employeeId, day);
    // An equal or earlier server time keeps the local pair; a missing or unreadable local
    // timestamp lets it write. The two entries go in separate writes, unlike recordTap.
    if (last && !(time > *last))
        return;
    store.writeString(SettingsKeys::attStateLastType(employeeId, day), type);
    store.writeString(SettingsKeys::attStateLastTs(employeeId, day), DateTimeFormat::toTimestampText(time));
}

std::optional<QDateTime> AttendanceLocalState::tooRecentUntil(const SettingsStore &store,
                                                              const QString &employeeId)
{
    if (readState(store, employeeId) != AttendanceButtonState::checkedInTooRecent)
        return std::nullopt;
    const auto last = lastTimestamp(store, employeeId, Clock::currentDateTime().date());
    // Today's check-in plus 30 minutes: 09:00 gives 09:30.
    return last ? std::optional<QDateTime>(last->addSecs(tooRecentMinutes * 60)) : std::nullopt;
}

AttendanceLocalState::Memory AttendanceLocalState::remember(const SettingsStore &store,
                                                            const QString &employeeId)
{
    const QDate today = Clock::currentDateTime().date();
    // Raw strings, not parsed, so restore puts back exactly what stood.
    return {today, store.readString(SettingsKeys::attStateLastType(employeeId, today)),
            store.readString(SettingsKeys::attStateLastTs(employeeId, today))};
}

void AttendanceLocalState::restore(SettingsStore &store, const QString &employeeId, const Memory &memory)
{
    const auto put = [&store](const QString &key, const std::optional<QString> &value) {
        if (value)
            store.writeString(key, *value);
        else
            store.remove(key);
    };
    // Keys use the remembered day, so a restore after midnight still touches the day that was
    // read.
    put(SettingsKeys::attStateLastType(employeeId, memory.day), memory.lastType);
    put(SettingsKeys::attStateLastTs(employeeId, memory.day), memory.lastTimestamp);
}

QString attendanceButtonStateName(AttendanceButtonState state)
{
    switch (state) {
    case AttendanceButtonState::canCheckIn:
        return QStringLiteral("canCheckIn");
    case AttendanceButtonState::checkedInTooRecent:
        return QStringLiteral("checkedInTooRecent");
    case AttendanceButtonState::canCheckOut:
        return QStringLiteral("canCheckOut");
    }
    // An empty name for a value outside the three enumerators.
    return {};
}
