#pragma once

#include "signin/signinapi.h"

#include <QCoroTask>
#include <QPromise>
#include <QStringList>
#include <optional>

class OrderedJsonObject;
class SettingsStore;

// Sign-in log rows that could not reach the server, kept under offline_logins (one JSON
// object per text, oldest first) and sent later with the moment they were made. One per
// process, built by main(): it keeps the process to one sync at a time.
class OfflineLoginQueue
{
public:
    static constexpr qint64 lifetimeSeconds = 7 * 24 * 3600;

    explicit OfflineLoginQueue(SettingsStore &settings);

    // Stamps the record with timestamp and expires_at, after its own members, and appends it.
    // The lock screen's save also drops expired entries; the calendar page's keeps the list.
    enum class Pruning { DropExpired, KeepAll };
    bool save(OrderedJsonObject record, Pruning pruning);

    // The entries that parse and have not expired, in their order.
    static QStringList removeExpiredEntries(const QStringList &entries);
    QStringList pendingEntries() const;

    struct SyncOutcome
    {
        int kept = 0; // entries that stay queued
    };
    // Sends the queue oldest first, one sync at a time, so no entry goes out twice. A sync
    // asked for while another runs waits for it and then runs once more (every request made
    // during one run shares that next run). An entry the server took leaves the stored queue
    // at once; entries saved meanwhile stay.
    QCoro::Task<SyncOutcome> sync(SigninApi api);

private:
    QStringList storedEntries() const;
    QCoro::Task<SyncOutcome> runOnce(SigninApi api);
    bool removeStored(const QString &entry);

    SettingsStore &m_settings;
    bool m_syncRunning = false;
    std::optional<QPromise<SyncOutcome>> m_nextRun; // asked for during the current run
};
