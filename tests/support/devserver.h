#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The reference server as a child process on 127.0.0.1 with a fresh database and the
// /__control/ endpoints, for tests that talk real HTTP.
class DevServer
{
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer &) = delete;
    DevServer &operator=(const DevServer &) = delete;

    // Starts the server and waits for its listening line; extraArgs go after the fixed ones.
    bool start(const QStringList &extraArgs = {});
    void stop();

    QString baseUrl() const { return m_baseUrl; }
    QString databasePath() const;
    // Standard error and the lines after the listening line, for failure messages.
    QString output();

    // Arms a fault: {"status","body","body_base64","pad_to","content_type","headers","cut_after",
    // "delay_ms","hang","drop","count","skip"} (server/README.md).
    void setFault(const QString &path, const QJsonObject &fault);
    // Every request since the last reset:
    // {"method","path","query","raw_query","headers","body","client_port"}.
    QJsonArray requests();
    void reset();
    // Adds employees: [{"employee_id","username","password","email","firstname","lastname"}].
    bool seedEmployees(const QJsonArray &employees);

private:
    QByteArray control(const QByteArray &method, const QString &path, const QJsonObject &body);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl;
};
