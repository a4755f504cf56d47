#pragma once

#include "signin/signinapi.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>

class SettingsStore;

// Sign-in log rows that could not reach the server, kept under offline_logins (one JSON
// object per text, oldest first) and sent later with the moment they were made.
class OfflineLoginQueue
{
public:
    static constexpr qint64 lifetimeSeconds = 7 * 24 * 3600;

    explicit OfflineLoginQueue(SettingsStore &settings);

    // Stamps the record with timestamp and expires_at and appends it. The lock screen's
    // save also drops expired entries; the calendar page's keeps the list as it is.
    enum class Pruning { DropExpired, KeepAll };
    bool save(QJsonObject record, Pruning pruning);

    // The entries that parse and have not expired, in their order.
    static QStringList removeExpiredEntries(const QStringList &entries);
    QStringList pendingEntries() const;

    struct SyncOutcome
    {
        bool ran = false; // false when another sync was already under way
        int kept = 0;     // entries that stay queued
    };
    // Sends the queue oldest first. One sync at a time in the process, so no entry goes out
    // twice; the write-back removes exactly what was sent, keeping entries saved meanwhile.
    static QCoro::Task<SyncOutcome> sync(SettingsStore &settings, SigninApi api);

private:
    QStringList storedEntries() const;

    SettingsStore &m_settings;
};
