#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QJsonObject;

struct AttendanceRecord;

// One check-in or check-out as the calendar page knows it: from the server's log list, from
// the same-day cache, (type and moment only) from the older per-day tap list, or from the local
// table while the server's list does not hold it.
struct LogEntry
{
    enum class Source {
        Server,  // the server's list, or a copy of it
        Waiting, // the local table, not sent yet
        Sent,    // the local table, sent since the server's list was read
    };

    QJsonValue id;
    QJsonValue employeeId;
    QString type; // "time_in", "time_out", or whatever the server sent
    QDateTime timestamp;
    std::optional<QString> formattedTime; // the display text: the server's, or ours for a local row
    Source source = Source::Server;

    bool isCheckIn() const { return type == QLatin1String("time_in"); }
    bool isCheckOut() const { return type == QLatin1String("time_out"); }
    bool isWaiting() const { return source == Source::Waiting; }
    // The order the record was made in: the server's record id, or the local row id.
    std::optional<qint64> recordNumber() const;

    // From a server or cache entry: "timestamp" must parse and "formatted_time", when present,
    // must be text; otherwise nothing, with the reason in error.
    static std::optional<LogEntry> fromJson(const QJsonObject &object, QString *error);
    // A row of the local table the server's list does not hold; its time shown as "hh:mm:ss a",
    // as the server shows its own. No id: local row numbers do not order server entries.
    static LogEntry fromLocal(const AttendanceRecord &record);
};

// A day's status with its first check-in and last check-out display texts.
struct DayRecord
{
    static inline const QString none = QStringLiteral("--");

    QString status = QStringLiteral("Absent");
    QString timeIn = none;
    QString timeOut = none;

    // "Present" with at least one check-in and one check-out; the first check-in's and the
    // last check-out's display texts. The entries are in recorded order (sortAsRecorded).
    static DayRecord fromEntries(const QList<LogEntry> &sortedEntries);

    friend bool operator==(const DayRecord &, const DayRecord &) = default;
};

// Oldest first, in the order the taps were made. The times carry no zone, so where they tie
// or fall within the hour that a change back from daylight-saving time repeats, the record
// numbers decide when every entry has one, else the order given.
void sortAsRecorded(QList<LogEntry> &entries);

// Server entries grouped by their local day, in the order each day first appears; entries
// that do not read are skipped, each with one line "{errorPrefix}entry {n} skipped: {why}".
QList<QPair<QDate, QList<LogEntry>>> groupByDay(const QJsonArray &data, const QString &errorPrefix);
