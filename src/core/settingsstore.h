#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSettings;

// The per-user key/value store of everything that outlives the process (apart from the
// attendance table). Four kinds of value: text, boolean, 64-bit integer, list of texts.
// A read of a missing key, or of a key that holds another kind, gives no value. Every
// write is flushed to disk before it returns, so a process killed right after keeps it.
// A settings file that cannot be read is moved aside (renamed with the time, said once) and
// the store starts empty.
class SettingsStore
{
public:
    // The platform's per-user store.
    SettingsStore();
    // An INI file at the given path (portable use, support, tests); empty: the platform's store.
    explicit SettingsStore(const QString &iniFilePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    std::optional<QString> readString(const QString &key) const;
    std::optional<bool> readBool(const QString &key) const;
    std::optional<qint64> readInt(const QString &key) const;
    std::optional<QStringList> readStringList(const QString &key) const;

    // Each returns whether the change reached the disk; a failure is also printed.
    bool writeString(const QString &key, const QString &value);
    bool writeBool(const QString &key, bool value);
    bool writeInt(const QString &key, qint64 value);
    bool writeStringList(const QString &key, const QStringList &value);
    // Several keys in one write to disk: each value a QString, bool, qint64 or QStringList.
    bool writeAll(const QVariantMap &values);
    bool remove(const QString &key);
    bool clear();

    bool contains(const QString &key) const;
    QStringList keys() const;
    // Empty when the store can be read and written; otherwise what is wrong.
    QString problem() const;
    QString location() const;

private:
    std::unique_ptr<QSettings> openSettings() const;
    void setAsideIfUnreadable();
    bool write(const QString &key, const QVariant &value);
    bool flush(const QString &what);

    QString m_iniFilePath;
    std::unique_ptr<QSettings> m_settings;
};
