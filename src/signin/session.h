#pragma once

#include <QDateTime>
#include <optional>

class SettingsStore;

// The session kept in the settings store (session_token, session_expiry, session_active and
// the legacy sessionExpiryTimestamp): the one home of its rules.
class Session
{
public:
    static constexpr qint64 lifetimeSeconds = 24 * 3600;

    explicit Session(SettingsStore &settings);

    // For the start-up routing: token and expiry stored and the expiry strictly after now;
    // when either is missing or the expiry does not parse, the legacy end in milliseconds.
    bool isValid() const;
    // A token that is not empty and an expiry that parses and lies after now.
    bool hasUnexpiredToken() const;
    // Marked active, with token and expiry, and more than the margin from its end. An expiry
    // that does not parse is printed and counts as no.
    bool isActiveBeyond(qint64 marginSeconds) const;

    // A new token, ending lifetimeSeconds from now, active.
    void create();
    // Logout: locked (isLoggedOut written first) and no longer active; token and expiry stay.
    void lock();
    // Check-out: no longer active, token and expiry removed, locked.
    void close();

private:
    std::optional<QDateTime> expiry() const;

    SettingsStore &m_settings;
};
