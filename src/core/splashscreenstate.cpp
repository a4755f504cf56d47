#include "splashscreenstate.h"

#include "clock.h"
#include "datetimeformat.h"
#include "diagnostics.h"
#include "settingskeys.h"
#include "settingsstore.h"

namespace {
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

SplashScreenState::SplashScreenState(SettingsStore &store) : m_store(store) {}

bool SplashScreenState::isSessionValid() const
{
    const QDateTime now = Clock::currentDateTime();
    const auto token = m_store.readString(SettingsKeys::sessionToken);
    const auto expiry = m_store.readString(SettingsKeys::sessionExpiry);
    if (token && expiry) {
        if (const auto end = DateTimeFormat::parseTimestamp(*expiry))
            return now < *end;
        Diagnostics::print(u"Error parsing session_expiry: Invalid date format: " + *expiry);
    }
    // The older clients kept only an end in milliseconds since the epoch.
    const auto legacyEnd = m_store.readInt(SettingsKeys::sessionExpiryTimestamp);
    return legacyEnd && now.toMSecsSinceEpoch() < *legacyEnd;
}

FirstScreen SplashScreenState::checkInitialAppState()
{
    const auto employeeId = m_store.readString(SettingsKeys::employeeId);
    const bool isLoggedOut = m_store.readBool(SettingsKeys::isLoggedOut).value_or(false);
    const bool validSession = isSessionValid();

    Diagnostics::print(u"employeeId: " + employeeId.value_or(QStringLiteral("null")));
    Diagnostics::print(u"isLoggedOut: " + boolText(isLoggedOut));
    Diagnostics::print(u"hasValidSession: " + boolText(validSession));

    if (!employeeId || employeeId->isEmpty()) {
        m_store.clear();
        return FirstScreen::Login;
    }
    if (validSession) {
        const bool active = m_store.readBool(SettingsKeys::sessionActive).value_or(false);
        return active && !isLoggedOut ? FirstScreen::Calendar : FirstScreen::Lock;
    }
    m_store.remove(SettingsKeys::sessionExpiryTimestamp);
    m_store.writeBool(SettingsKeys::isLoggedOut, true);
    return FirstScreen::Lock;
}
