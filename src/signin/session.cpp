/*
 * Reads and writes the session's token, expiry text and active flag in the settings store. Each
 * check needs a different combination of them. isValid falls back to the legacy millisecond end
 * when the newer pair is incomplete or unreadable; hasUnexpiredToken and isActiveBeyond have no
 * fallback. create, lock and close write the session.
 */
#include "signin/session.h"

#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/settingsstore.h"
#include "signin/passwordhash.h"
#include "signin/signinkeys.h"

Session::Session(SettingsStore &settings) : m_settings(settings) {}

std::optional<QDateTime> Session::expiry() const
{
    const auto text = m_settings.readString(SettingsKeys::sessionExpiry);
    return text ? DateTimeFormat::parseTimestamp(*text) : std::nullopt;
}

bool Session::isValid() const
{
    const QDateTime now = Clock::currentDateTime();
    const auto token = m_settings.readString(SettingsKeys::sessionToken);
    const auto expiryText = m_settings.readString(SettingsKeys::sessionExpiry);
    // An expiry that does not parse is printed and then falls through to the legacy end instead of
    // counting as no.
    if (token && expiryText) {
        if (const auto end = DateTimeFormat::parseTimestamp(*expiryText))
            return now < *end;
        Diagnostics::print(u"Error parsing session_expiry: Invalid date format: " + *expiryText);
    }
    // The older clients kept only an end in milliseconds since the epoch.
    const auto legacyEnd = m_settings.readInt(SettingsKeys::sessionExpiryTimestamp);
    // Compared in milliseconds since the epoch. A missing legacy key means no session.
    return legacyEnd && now.toMSecsSinceEpoch() < *legacyEnd;
}

bool Session::hasUnexpiredToken() const
{
    const QString token = m_settings.readString(SettingsKeys::sessionToken).value_or(QString());
    const auto end = expiry();
    // Unlike isValid, this also refuses an empty token.
    return !token.isEmpty() && end && *end > Clock::currentDateTime();
}

bool Session::isActiveBeyond(qint64 marginSeconds) const
{
    const bool active = m_settings.readBool(SettingsKeys::sessionActive).value_or(false);
    const auto expiryText = m_settings.readString(SettingsKeys::sessionExpiry);
    const auto token = m_settings.readString(SettingsKeys::sessionToken);
    if (!active || !expiryText || !token)
        return false;
    const auto end = DateTimeFormat::parseTimestamp(*expiryText);
    if (!end) {
        Diagnostics::print(u"Session check error: Invalid date format: " + *expiryText);
        return false;
    }
    // secsTo is positive when the end lies ahead. With the end 300 s away, a 60 s margin gives
    // true and a 300 s margin gives false.
    return Clock::currentDateTime().secsTo(*end) > marginSeconds;
}

void Session::create()
{
    const QDateTime end = Clock::currentDateTime().addSecs(lifetimeSeconds);
    // A fresh token each time, replacing any earlier one.
    m_settings.writeString(SettingsKeys::sessionToken, PasswordHash::generateSessionToken());
    m_settings.writeString(SettingsKeys::sessionExpiry, DateTimeFormat::toTimestampText(end));
    m_settings.writeBool(SettingsKeys::sessionActive, true);
}

void Session::lock()
{
    m_settings.writeBool(SettingsKeys::isLoggedOut, true);
    m_settings.writeBool(SettingsKeys::sessionActive, false);
}

void Session::close()
{
    m_settings.writeBool(SettingsKeys::sessionActive, false);
    m_settings.remove(SettingsKeys::sessionToken);
    m_settings.remove(SettingsKeys::sessionExpiry);
    m_settings.writeBool(SettingsKeys::isLoggedOut, true);
}
