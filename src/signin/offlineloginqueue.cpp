#include "signin/offlineloginqueue.h"

#include "core/clock.h"
#include "core/datetimeformat.h"
#include "core/diagnostics.h"
#include "core/settingsstore.h"
#include "signin/signinkeys.h"

#include <QJsonDocument>

namespace {
bool s_syncRunning = false;

const QStringList sentFields = {"employee_id", "user_name", "login_status", "auth_method",
                                "description", "pc_name",   "ip_address"};

std::optional<QJsonObject> parseEntry(const QString &entry)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(entry.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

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
} // namespace

OfflineLoginQueue::OfflineLoginQueue(SettingsStore &settings) : m_settings(settings) {}

QStringList OfflineLoginQueue::storedEntries() const
{
    return m_settings.readStringList(SettingsKeys::offlineLogins).value_or(QStringList());
}

QStringList OfflineLoginQueue::pendingEntries() const
{
    return removeExpiredEntries(storedEntries());
}

bool OfflineLoginQueue::save(QJsonObject record, Pruning pruning)
{
    QStringList entries = storedEntries();
    const QDateTime now = Clock::currentDateTime();
    const QString timestamp = DateTimeFormat::toTimestampText(now);
    record.insert(QStringLiteral("timestamp"), timestamp);
    record.insert(QStringLiteral("expires_at"),
                  DateTimeFormat::toTimestampText(now.addSecs(lifetimeSeconds)));
    entries.append(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
    if (pruning == Pruning::DropExpired)
        entries = removeExpiredEntries(entries);
    if (!m_settings.writeStringList(SettingsKeys::offlineLogins, entries)) {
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
    const QDateTime now = Clock::currentDateTime();
    QStringList kept;
    for (const QString &entry : entries) {
        if (isAlive(entry, now))
            kept.append(entry);
    }
    return kept;
}

QCoro::Task<OfflineLoginQueue::SyncOutcome> OfflineLoginQueue::sync(SettingsStore &settings, SigninApi api)
{
    if (s_syncRunning)
        co_return SyncOutcome{};
    s_syncRunning = true;

    OfflineLoginQueue queue(settings);
    const QStringList entries = queue.pendingEntries();
    QStringList sent;
    for (const QString &entry : entries) {
        const QJsonObject object = parseEntry(entry).value_or(QJsonObject());
        QJsonObject body;
        for (const QString &field : sentFields) {
            const QJsonValue value = object.value(field);
            body.insert(field, value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
        }
        const QJsonValue timestamp = object.value(QStringLiteral("timestamp"));
        body.insert(QStringLiteral("original_timestamp"), timestamp);
        const ApiResult<qint64> response = co_await api.recordLogin(body);
        if (response.outcome == ApiReply::Outcome::NoReply) {
            Diagnostics::print(u"Error syncing offline login: " + response.errorKind + u" — " +
                               response.errorText);
        } else if (response.statusCode == 200) {
            sent.append(entry);
            Diagnostics::print(u"Synced offline login from " + timestamp.toString());
        } else {
            Diagnostics::print(u"Failed to sync login: HTTP " + QString::number(response.statusCode));
        }
    }

    // Read again: entries may have been saved while the requests were out.
    QStringList current = queue.pendingEntries();
    for (const QString &entry : std::as_const(sent))
        current.removeOne(entry);
    if (!settings.writeStringList(SettingsKeys::offlineLogins, current))
        Diagnostics::print(QStringLiteral("Error in sync process: the settings store could not be written"));
    s_syncRunning = false;
    co_return SyncOutcome{true, static_cast<int>(entries.size() - sent.size())};
}
