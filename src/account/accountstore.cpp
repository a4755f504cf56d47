/*
 * Reads and writes the signed-in employee's identity through SettingsStore under the SettingsKeys
 * names. The server address given at construction is added to every Account it returns. store
 * writes six keys, and forget removes the same six, so forget undoes all of a store.
 */
#include "account/accountstore.h"

#include "account/accountkeys.h"
#include "core/settingsstore.h"

AccountStore::AccountStore(SettingsStore &settings, QString serverAddress)
    : m_settings(settings), m_serverAddress(std::move(serverAddress))
{}

Account AccountStore::read() const
{
    // Each missing key reads as empty text, so a missing employee ID yields an account that is not
    // signed in.
    return {.employeeId = m_settings.readString(SettingsKeys::employeeId).value_or(QString()),
            .userName = m_settings.readString(SettingsKeys::username).value_or(QString()),
            .firstName = m_settings.readString(SettingsKeys::firstName).value_or(QString()),
            .lastName = m_settings.readString(SettingsKeys::lastName).value_or(QString()),
            .serverAddress = m_serverAddress};
}

std::optional<Account> AccountStore::readWhole() const
{
    const std::optional<QString> employeeId = m_settings.readString(SettingsKeys::employeeId);
    const std::optional<QString> firstName = m_settings.readString(SettingsKeys::firstName);
    const std::optional<QString> lastName = m_settings.readString(SettingsKeys::lastName);
    // A missing username does not matter here; only the ID and the two name parts decide.
    if (!employeeId || !firstName || !lastName)
        return std::nullopt;
    return Account{.employeeId = *employeeId,
                   .userName = m_settings.readString(SettingsKeys::username).value_or(QString()),
                   .firstName = *firstName,
                   .lastName = *lastName,
                   .serverAddress = m_serverAddress};
}

std::optional<QString> AccountStore::storedEmployeeId() const
{
    return m_settings.readString(SettingsKeys::employeeId);
}

void AccountStore::store(const Account &account, const QString &email)
{
    m_settings.writeString(SettingsKeys::employeeId, account.employeeId);
    m_settings.writeString(SettingsKeys::username, account.userName);
    m_settings.writeString(SettingsKeys::email, email);
    m_settings.writeString(SettingsKeys::firstName, account.firstName);
    m_settings.writeString(SettingsKeys::lastName, account.lastName);
    // The combined name is first and last name with one space between them: "Ana" and "Lee" give
    // "Ana Lee". Neither read method uses it or email.
    m_settings.writeString(SettingsKeys::name, account.firstName + u' ' + account.lastName);
}

void AccountStore::forget()
{
    // Each key is removed on its own, including the two that only store writes.
    for (const QString &key : {SettingsKeys::employeeId, SettingsKeys::username, SettingsKeys::email,
                               SettingsKeys::firstName, SettingsKeys::lastName, SettingsKeys::name})
        m_settings.remove(key);
}
