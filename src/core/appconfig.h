#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The outside addresses and the AI key. None has a built-in value: each comes from an INI
// file (group [vorlane]) or a VORLANE_<KEY> environment variable, which wins over the file.
class AppConfig
{
public:
    static inline const QString serverBaseUrlKey = QStringLiteral("server_base_url");
    static inline const QString taskBoardUrlKey = QStringLiteral("task_board_url");
    static inline const QString ipEchoUrl1Key = QStringLiteral("ip_echo_url_1");
    static inline const QString ipEchoUrl2Key = QStringLiteral("ip_echo_url_2");
    static inline const QString ipEchoUrl3Key = QStringLiteral("ip_echo_url_3");
    static inline const QString aiServiceUrlKey = QStringLiteral("ai_service_url");
    static inline const QString aiServiceKeyKey = QStringLiteral("ai_service_key");
    static const QStringList &allKeys();
    // The keys that hold an address: each must be an http:// or https:// address with a host.
    static const QStringList &addressKeys();
    static inline const QString fileName = QStringLiteral("vorlane.conf");

    struct Locations
    {
        QString explicitFile;  // --config
        QString userConfigDir; // the per-user config folder
        QString executableDir; // the folder of the program
    };

    // Finds the file (--config, else $VORLANE_CONFIG, else vorlane.conf in the user's config
    // folder, else beside the executable) and reads it, then applies the environment.
    static AppConfig load(const Locations &locations, const QProcessEnvironment &environment);

    // The value, or empty when missing or refused (see missingMessage()).
    QString value(const QString &key) const { return m_values.value(key); }
    bool has(const QString &key) const { return !m_values.value(key).isEmpty(); }

    QString serverBaseUrl() const { return value(serverBaseUrlKey); }
    QString taskBoardUrl() const { return value(taskBoardUrlKey); }
    QStringList ipEchoUrls() const;
    QString aiServiceUrl() const { return value(aiServiceUrlKey); }
    QString aiServiceKey() const { return value(aiServiceKeyKey); }

    // The file that was read, or empty when none was found.
    QString filePath() const { return m_filePath; }
    // Where a file was looked for, in order (--config or $VORLANE_CONFIG alone when given).
    QStringList searchedFiles() const { return m_searched; }
    // A problem with the file itself (named by --config but unreadable, or a line of
    // [vorlane] that is not key=value), else empty.
    QString fileProblem() const { return m_fileProblem; }
    // Keys without a usable value: not set, or an address that was refused.
    QStringList missingKeys() const;
    // One line on why the key has no value: "server_base_url is not set (looked in ... and
    // $VORLANE_SERVER_BASE_URL)", or that its address was refused and why. Never the AI key.
    QString missingMessage(const QString &key) const;
    // For the employee: "server_base_url is not set. Set it under [vorlane] in FILE, or with
    // the environment variable VORLANE_SERVER_BASE_URL." FILE is the file read, else "a file
    // at" the places a file is looked for.
    QString missingNotice(const QStringList &keys) const;
    // Values that are used but look wrong or unsafe: a server address ending in /api, an
    // unencrypted address to another computer for a value that carries a secret. One line each.
    QStringList warnings() const { return m_warnings; }

    static QString environmentName(const QString &key);

private:
    void checkAddress(const QString &key);

    QHash<QString, QString> m_values;
    QHash<QString, QString> m_refused; // key -> the refused address
    QStringList m_warnings;
    QString m_filePath;
    QString m_fileProblem;
    QStringList m_searched;
};
