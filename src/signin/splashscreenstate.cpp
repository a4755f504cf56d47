/*
 * Chooses the first screen at start-up from stored values only, writing that route's store changes
 * before it returns. The session check goes through Session::isValid, and the active and
 * logged-out flags are read straight from the store.
 */
#include "signin/splashscreenstate.h"

#include "account/accountstore.h"
#include "core/diagnostics.h"
#include "core/settingsstore.h"
#include "signin/session.h"
#include "signin/signinkeys.h"

namespace {
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

SplashScreenState::SplashScreenState(SettingsStore &store, const AccountStore &accounts,
                                     const Session &session)
    : m_store(store), m_accounts(accounts), m_session(session)
{}

FirstScreen SplashScreenState::checkInitialAppState()
{
    const auto employeeId = m_accounts.storedEmployeeId();
    const bool isLoggedOut = m_store.readBool(SettingsKeys::isLoggedOut).value_or(false);
    const bool validSession = m_session.isValid();

    Diagnostics::print(u"employeeId: " + employeeId.value_or(QStringLiteral("null")));
    Diagnostics::print(u"isLoggedOut: " + boolText(isLoggedOut));
    Diagnostics::print(u"hasValidSession: " + boolText(validSession));

    // No employee id, or an empty one, wipes the whole store and routes to the login screen.
    if (!employeeId || employeeId->isEmpty()) {
        m_store.clear();
        return FirstScreen::Login;
    }
    if (validSession) {
        const bool active = m_store.readBool(SettingsKeys::sessionActive).value_or(false);
        // A valid session still goes to the lock screen unless it is marked active and not logged
        // out.
        return active && !isLoggedOut ? FirstScreen::Calendar : FirstScreen::Lock;
    }
    // The session is no longer valid: the legacy end is removed and the locked flag written, so
    // later start-ups also see a locked state.
    m_store.remove(SettingsKeys::sessionExpiryTimestamp);
    m_store.writeBool(SettingsKeys::isLoggedOut, true);
    return FirstScreen::Lock;
}
