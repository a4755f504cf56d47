#include "core/settingsstore.h"

#include "core/clock.h"
#include "core/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString statusText(QSettings::Status status)
{
    switch (status) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("the file cannot be written");
    case QSettings::FormatError:
        return QStringLiteral("the file is not a valid settings file");
    }
    return QStringLiteral("unknown error");
}
} // namespace

SettingsStore::SettingsStore() : SettingsStore(QString()) {}

SettingsStore::SettingsStore(const QString &iniFilePath)
    : m_iniFilePath(iniFilePath), m_settings(openSettings())
{
    setAsideIfUnreadable();
}

std::unique_ptr<QSettings> SettingsStore::openSettings() const
{
    if (m_iniFilePath.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Vorlane"), QStringLiteral("settings"));
    return std::make_unique<QSettings>(m_iniFilePath, QSettings::IniFormat);
}

void SettingsStore::setAsideIfUnreadable()
{
    m_settings->allKeys(); // parses the whole file
    if (m_settings->status() != QSettings::FormatError)
        return;
    // Writing on would replace the file with what little could be read, and every write would
    // report the old file as invalid. Keep it for a support person and start afresh.
    const QString path = m_settings->fileName();
    const QString aside =
        path + u".unreadable-" + Clock::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    m_settings.reset();
    if (QFile::rename(path, aside))
        Diagnostics::print(u"Settings file " + path + u" could not be read; kept as " + aside +
                           u", starting with empty settings");
    else
        Diagnostics::print(u"Settings file " + path + u" could not be read, nor moved aside to " + aside);
    m_settings = openSettings();
}

SettingsStore::~SettingsStore() = default;

std::optional<QString> SettingsStore::readString(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid() || stored.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return stored.toString();
}

// The INI form keeps no kinds, so a flag or a number comes back as text; only the exact
// texts they were written as count, anything else reads as no value.
std::optional<bool> SettingsStore::readBool(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const QString text = stored.toString();
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    return std::nullopt;
}

std::optional<qint64> SettingsStore::readInt(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid() || stored.typeId() == QMetaType::Bool || stored.typeId() == QMetaType::QStringList)
        return std::nullopt;
    bool ok = false;
    const qint64 value = stored.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QStringList> SettingsStore::readStringList(const QString &key) const
{
    if (!m_settings->contains(key))
        return std::nullopt;
    // An empty list is stored as an invalid value; a one-item list comes back as a text.
    return m_settings->value(key).toStringList();
}

bool SettingsStore::writeString(const QString &key, const QString &value)
{
    return write(key, value);
}

bool SettingsStore::writeBool(const QString &key, bool value)
{
    return write(key, value);
}

bool SettingsStore::writeInt(const QString &key, qint64 value)
{
    return write(key, value);
}

bool SettingsStore::writeStringList(const QString &key, const QStringList &value)
{
    return write(key, value);
}

bool SettingsStore::writeAll(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_settings->setValue(it.key(), it.value());
    return flush(u"write " + values.keys().join(QStringLiteral(", ")));
}

bool SettingsStore::remove(const QString &key)
{
    m_settings->remove(key);
    return flush(QStringLiteral("remove ") + key);
}

bool SettingsStore::clear()
{
    m_settings->clear();
    return flush(QStringLiteral("clear"));
}

bool SettingsStore::editStringList(const QString &key, const std::function<QStringList(QStringList)> &edit)
{
    QLockFile lock(companionPath(QStringLiteral(".edit.lock")));
    lock.setStaleLockTime(0); // only a lock whose process has gone is stale
    // A lock that cannot be made at all (no folder yet, a read-only disk) guards nothing: the
    // write itself then says what is wrong.
    if (!lock.tryLock(static_cast<int>(editLockPatience.count())) &&
        lock.error() == QLockFile::LockFailedError) {
        Diagnostics::print(u"Settings store failed to write " + key + u": another process kept " +
                           companionPath(QStringLiteral(".edit.lock")) + u" locked");
        return false;
    }
    reload();
    const QStringList stored = readStringList(key).value_or(QStringList());
    const QStringList edited = edit(stored);
    return edited == stored || writeStringList(key, edited);
}

void SettingsStore::reload()
{
    // With nothing of ours to write, sync() only reads the file again when it has changed.
    m_settings->sync();
}

QString SettingsStore::companionPath(const QString &suffix) const
{
#ifdef Q_OS_WIN
    if (m_iniFilePath.isEmpty()) {
        // The registry has no folder of its own.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(folder);
        return QDir(folder).filePath(u"settings" + suffix);
    }
#endif
    return m_settings->fileName() + suffix;
}

bool SettingsStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QStringList SettingsStore::keys() const
{
    return m_settings->allKeys();
}

QString SettingsStore::problem() const
{
    if (!m_settings->isWritable())
        return QStringLiteral("the settings cannot be written");
    return statusText(m_settings->status());
}

QString SettingsStore::location() const
{
    return m_settings->fileName();
}

bool SettingsStore::write(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    return flush(QStringLiteral("write ") + key);
}

bool SettingsStore::flush(const QString &what)
{
    // QSettings saves through QSaveFile: a temporary file, synced, then renamed over the old.
    m_settings->sync();
    const QString error = statusText(m_settings->status());
    if (error.isEmpty())
        return true;
    Diagnostics::print(QStringLiteral("Settings store failed to ") + what + u": " + error + u" (" +
                       m_settings->fileName() + u')');
    return false;
}
