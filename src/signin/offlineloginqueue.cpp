/*
 * Keeps sign-in log records that could not be sent in the settings store, as a list of JSON texts,
 * and sends them later. save stamps a record with its creation and expiry moments and appends it.
 * sync lets one run go at a time per queue object. runOnce takes a file lock shared with other
 * processes on the same store, reloads, sends each live entry oldest first and takes each accepted
 * entry off the store at once. Expiry is judged on every read through removeExpiredEntries, so an
 * entry that does not parse or whose expires_at has passed is never sent.
 */
#include "signin/offlineloginqueue.h"

#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/orderedjsonobject.h"
#include "core/settingsstore.h"
#include "signin/signinkeys.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

namespace {
// The members copied into every delivered body, in this order. timestamp and expires_at are not
// among them; the timestamp goes out under another name.
const QStringList sentFields = {"employee_id", "user_name", "login_status", "auth_method",
                                "description", "pc_name",   "ip_address"};

// Gives nothing for text that is not JSON or whose top level is an array or a scalar, so callers
// treat both as a damaged entry.
std::optional<QJsonObject> parseEntry(const QString &entry)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(entry.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// An entry with no expires_at, or with null there, stays alive indefinitely. An expires_at that
// does not parse, or is not strictly after now, means expired. Example: an entry saved 8 days ago
// with the 7-day lifetime gives false.
bool isAlive(const QString &entry, const QDateTime &now)
{
    const auto object = parseEntry(entry);
    if (!object)
        return false;
    const QJsonValue expiresAt = object->value(QStringLiteral("expires_at"));
    if (expiresAt.isUndefined() || expiresAt.isNull())
        return true;
    const auto moment = DateTimeFormat::parseTimestamp(expiresAt.toString());
    return moment && *moment > now;
}

// The record as queued, a missing member sent as null, and the moment it was made; not its end.
OrderedJsonObject deliveryBody(const QJsonObject &entry)
{
    OrderedJsonObject body;
    for (const QString &field : sentFields) {
        const QJsonValue value = entry.value(field);
        body.insert(field, value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
    }
    body.insert(QStringLiteral("original_timestamp"), entry.value(QStringLiteral("timestamp")));
    return body;
}

void printWriteFailure()
{
    Diagnostics::print(QStringLiteral("Error in sync process: the settings store could not be written"));
}
} // namespace

OfflineLoginQueue::OfflineLoginQueue(SettingsStore &settings) : m_settings(settings) {}

QStringList OfflineLoginQueue::storedEntries() const
{
    // A missing or unreadable key reads as an empty list.
    return m_settings.readStringList(SettingsKeys::offlineLogins).value_or(QStringList());
}

QStringList OfflineLoginQueue::pendingEntries() const
{
    return removeExpiredEntries(storedEntries());
}

bool OfflineLoginQueue::save(OrderedJsonObject record, Pruning pruning)
{
    // Both stamps come from one reading of the clock, so expires_at is exactly lifetimeSeconds
    // (604800 s) after timestamp. They are inserted after the caller's members, which keep their
    // order in the text.
    const QDateTime now = Clock::currentDateTime();
    const QString timestamp = DateTimeFormat::toTimestampText(now);
    record.insert(QStringLiteral("timestamp"), timestamp);
    record.insert(QStringLiteral("expires_at"),
                  DateTimeFormat::toTimestampText(now.addSecs(lifetimeSeconds)));
    const QString entry = QString::fromUtf8(record.toJson());
    // editStringList passes the list as it is stored now, so entries appended elsewhere since the
    // last read are kept. With DropExpired the whole list is filtered after the append, which can
    // also drop older entries.
    const bool saved = m_settings.editStringList(SettingsKeys::offlineLogins, [&](QStringList entries) {
        entries.append(entry);
        return pruning == Pruning::DropExpired ? removeExpiredEntries(entries) : entries;
    });
    if (!saved) {
        Diagnostics::print(
            QStringLiteral("Error saving offline login: the settings store could not be written"));
        return false;
    }
    if (pruning == Pruning::DropExpired)
        Diagnostics::print(u"Saved offline login at " + timestamp);
    return true;
}

QStringList OfflineLoginQueue::removeExpiredEntries(const QStringList &entries)
{
    // Read once, so every entry in one pass is judged against the same moment.
    const QDateTime now = Clock::currentDateTime();
    QStringList kept;
    for (const QString &entry : entries) {
        if (isAlive(entry, now))
            kept.append(entry);
    }
    return kept;
}

QCoro::Task<OfflineLoginQueue::SyncOutcome> OfflineLoginQueue::sync(SigninApi api)
{
    if (m_syncRunning) {
        // Served by the run that follows the current one, shared by all who ask meanwhile.
        if (!m_nextRun) {
            // The first caller during a run creates and starts the promise. Later callers find it
            // and wait on the same future.
            m_nextRun.emplace();
            m_nextRun->start();
        }
        const QFuture<SyncOutcome> nextRun = m_nextRun->future();
        co_return co_await nextRun;
    }
    m_syncRunning = true;
    SyncOutcome outcome;
    std::optional<QPromise<SyncOutcome>> waiting; // those who asked during the run before this one
    do {
        // Taking m_nextRun before the run means anyone who asks during this run creates a fresh
        // promise, and that keeps the loop going once more. Those who asked before this run
        // receive this run's outcome.
        waiting = std::exchange(m_nextRun, std::nullopt);
        outcome = co_await runOnce(api);
        if (waiting) {
            waiting->addResult(outcome);
            waiting->finish();
        }
    } while (m_nextRun);
    // Cleared only after a run during which nobody asked, so the next call starts a run of its
    // own.
    m_syncRunning = false;
    co_return outcome;
}

QCoro::Task<OfflineLoginQueue::SyncOutcome> OfflineLoginQueue::runOnce(SigninApi api)
{
    // Another Vorlane may share this settings store (with a data folder of its own): one of
    // them sends at a time, and reads the queue only once the other has finished.
    QLockFile sending(m_settings.companionPath(QStringLiteral(".offline_logins.lock")));
    sending.setStaleLockTime(0); // only a lock whose process has gone is stale
    // tryLock(0) returns at once. Only LockFailedError, a lock held by another live process, makes
    // this run back off. Other lock errors carry on with the send.
    if (!sending.tryLock(0) && sending.error() == QLockFile::LockFailedError) {
        Diagnostics::print(
            QStringLiteral("Offline logins are being sent by another Vorlane; trying again later"));
        // Everything pending counts as kept, since nothing was sent.
        co_return SyncOutcome{static_cast<int>(pendingEntries().size())};
    }
    // Reloading lets entries written or removed by the other process be seen before the queue is
    // read.
    m_settings.reload();
    const QStringList entries = pendingEntries();
    if (entries.isEmpty())
        co_return SyncOutcome{};
    int delivered = 0;
    QStringList stillStored; // delivered, but the disk refused to let them go
    for (const QString &entry : entries) {
        const QJsonObject object = parseEntry(entry).value_or(QJsonObject());
        const QString timestamp = object.value(QStringLiteral("timestamp")).toString();
        // Each request is awaited before the next, so rows reach the server in queue order. A
        // NoReply or a status other than 200 leaves the entry stored for a later run.
        const ApiResult<qint64> response = co_await api.recordLogin(deliveryBody(object));
        if (response.outcome == ApiReply::Outcome::NoReply) {
            Diagnostics::print(u"Error syncing offline login: " + response.errorKind + u" — " +
                               response.errorText);
        } else if (response.statusCode == 200) {
            // Off the disk before the next request, so a crash from here on cannot send it again.
            if (!removeStored(entry))
                stillStored.append(entry);
            ++delivered;
            Diagnostics::print(u"Synced offline login from " + timestamp);
        } else {
            Diagnostics::print(u"Failed to sync login: HTTP " + QString::number(response.statusCode));
        }
    }

    // Read again, keeping entries saved while the requests were out; drop the expired ones.
    const bool written = m_settings.editStringList(SettingsKeys::offlineLogins, [&](QStringList stored) {
        // The list is read afresh, expired entries are dropped, and delivered entries whose first
        // removal failed are removed again.
        QStringList kept = removeExpiredEntries(stored);
        for (const QString &entry : std::as_const(stillStored))
            kept.removeOne(entry);
        return kept;
    });
    if (!written)
        printWriteFailure();
    // Counts against the list read at the start. Example: 5 pending and 3 accepted gives 2 kept,
    // whatever was saved meanwhile.
    co_return SyncOutcome{static_cast<int>(entries.size()) - delivered};
}

bool OfflineLoginQueue::removeStored(const QString &entry)
{
    // removeOne drops only the first text equal to the entry, so an identical duplicate stays for
    // a later run.
    const bool written = m_settings.editStringList(SettingsKeys::offlineLogins, [&entry](QStringList stored) {
        stored.removeOne(entry);
        return stored;
    });
    if (!written)
        printWriteFailure();
    return written;
}
