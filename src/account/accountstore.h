#pragma once

#include "account/account.h"

#include <QString>
#include <optional>

class SettingsStore;

// Where the signed-in employee's identity is kept between runs: the one code that reads and
// writes it in the settings store (same keys and values as every earlier version).
class AccountStore
{
public:
    AccountStore(SettingsStore &settings, QString serverAddress);

    // The account kept by the last sign-in; an empty employee ID when there is none.
    Account read() const;
    // The account only when its ID and both parts of the name are kept (an empty text counts
    // as kept): what a request in the employee's name needs.
    std::optional<Account> readWhole() const;
    // Who is signed in now, for what outlives one sign-in (the manager, the tray, reminders).
    QString employeeId() const { return read().employeeId; }
    // The employee ID exactly as kept: none when the key is missing.
    std::optional<QString> storedEmployeeId() const;

    // A sign-in kept the identity the server gave.
    void store(const Account &account, const QString &email);
    // The identity is removed (a sign-in that failed after it was written).
    void forget();

private:
    SettingsStore &m_settings;
    QString m_serverAddress;
};
