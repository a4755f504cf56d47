#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <functional>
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

    // Another process using the same store (a second Vorlane with another data folder) may
    // change a list meanwhile: reads the list as it is on disk now, changes it and writes it
    // back (unless unchanged), holding a lock that every process using the store takes for
    // this. False, printed, when it could not be written or the lock stayed taken.
    bool editStringList(const QString &key, const std::function<QStringList(QStringList)> &edit);
    // What other processes wrote since this one last read or wrote the store.
    void reload();
    // A file beside the store, for locks shared by every process that uses it: its path with
    // the suffix (beside the per-user config folder's settings where the store is not a file).
    QString companionPath(const QString &suffix) const;

    bool contains(const QString &key) const;
    QStringList keys() const;
    // Empty when the store can be read and written; otherwise what is wrong.
    QString problem() const;
    QString location() const;

    // How long an edit waits for another process's edit of the same store.
    static constexpr std::chrono::milliseconds editLockPatience{2000};

private:
    std::unique_ptr<QSettings> openSettings() const;
    void setAsideIfUnreadable();
    bool write(const QString &key, const QVariant &value);
    bool flush(const QString &what);

    QString m_iniFilePath;
    std::unique_ptr<QSettings> m_settings;
};
