#pragma once

#include "httpmessage.h"

#include <QHash>
#include <QJsonArray>
#include <QObject>

class Database;

// A scripted misbehaviour for the next requests to one path.
struct Fault
{
    std::optional<HttpReply> reply; // empty: the endpoint's normal answer
    int delayMs = 0;
    bool hang = false;
    bool drop = false;
    // The endpoint does its work (and stores what it stores) as the request arrives; the
    // delay, hang, drop or cut then apply to its answer: a reply lost after the fact.
    bool handleFirst = false;
    // Sends the head with the whole body's Content-Length, then this many body bytes, then
    // closes the connection.
    std::optional<qsizetype> cutAfter;
};

// The /__control/ endpoints with which tests script faults and read what the server received.
class TestControl : public QObject
{
    Q_OBJECT

public:
    explicit TestControl(Database &database, QObject *parent = nullptr);

    static bool isControlPath(const QString &path);
    HttpReply handle(const HttpRequest &request);
    void logRequest(const HttpRequest &request);
    // The fault for this request, counting it down.
    std::optional<Fault> takeFault(const QString &path);

signals:
    void resetDone();

private:
    struct ArmedFault
    {
        Fault fault;
        int remaining = 1; // -1: until reset
        int skip = 0;      // requests to let through untouched before the fault applies
    };

    HttpReply addFault(const HttpRequest &request);
    HttpReply seed(const HttpRequest &request);

    Database &m_database;
    QHash<QString, ArmedFault> m_faults;
    QJsonArray m_requests;
};
