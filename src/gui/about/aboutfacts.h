#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct AppServices;

// What the About dialog shows and "Copy diagnostics" hands to support: version and build, Qt and
// the operating system, the configuration file and where it was looked for, the data folder and
// the log, the server, the records waiting and the last successful sync.
class AboutFacts
{
public:
    struct Row
    {
        QString label;
        QString value;
    };

    // Everything but the count of waiting records, which takes a database read.
    static AboutFacts gather(const AppServices &services);

    void setWaitingRecords(int count) { m_waitingRecords = count; }
    QList<Row> rows() const;
    // "Label: value" lines.
    QString text() const;

    // The values that must never leave the app: the AI key, the session token, the stored
    // password and the proxy sign-in.
    static QStringList secrets(const AppServices &services);
    // The facts and the last lines of the log, for the clipboard, with every secret removed.
    static QString diagnosticsText(const AboutFacts &facts, const QStringList &logLines,
                                   const QStringList &secrets);
    static constexpr int logLinesCopied = 200;

private:
    QString m_version;
    QString m_build;
    QString m_qtVersion;
    QString m_operatingSystem;
    QString m_configFile;
    QStringList m_configPlaces;
    QString m_dataFolder;
    QString m_logFile;
    QString m_serverAddress;
    std::optional<int> m_waitingRecords;
    QString m_lastSuccessfulSync;
};
