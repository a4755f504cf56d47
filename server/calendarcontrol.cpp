/*
 * Replaces parts of one employee's calendar data on the development server from a single JSON
 * object. setCalendarData walks the object's members and hands each to a read method of
 * CalendarUpdate. That method checks the part and queues closures that delete rows, insert rows or
 * store reply overrides; nothing touches the database while reading. The first problem ends the
 * request with a 400, and the queued work is dropped along with the update. Only when every member
 * has passed does apply run the queue in one transaction.
 */
#include "calendarcontrol.h"

#include "database.h"
#include "replyoverrides.h"
#include "timestamps.h"

#include <QDateTime>
#include <QJsonArray>
#include <functional>

namespace {

// A day list whose rows carry one text besides their date range.
struct DayList
{
    // member is the JSON key, table the target table, and textColumn the one text column beside
    // from_date and to_date. table and textColumn are pasted into the SQL text, so they come only
    // from the fixed list below.
    QString member;
    QString table;
    QString textColumn;
};

const QList<DayList> dayLists = {
    {QStringLiteral("schedules"), QStringLiteral("schedules"), QStringLiteral("description")},
    {QStringLiteral("off_days"), QStringLiteral("off_days"), QStringLiteral("day_off")},
    {QStringLiteral("alternate_off"), QStringLiteral("alternate_off"), QStringLiteral("alternate_Date")},
};

const QString leaveMember = QStringLiteral("leave");
const QString balanceMember = QStringLiteral("balance");
const QString summaryMember = QStringLiteral("summary");
const QString monthSummariesMember = QStringLiteral("month_summaries");

struct Range
{
    QDate from;
    QDate to;
};

// Checks every part first and only then writes them all in one transaction.
class CalendarUpdate
{
public:
    // The database is held by reference and the queued closures capture this, so the update must
    // outlive apply.
    CalendarUpdate(Database &database, const QString &employeeId)
        : m_database(database), m_employeeId(employeeId)
    {}

    // Each read returns what is wrong with the part, or an empty text.
    QString readDayList(const DayList &list, const QJsonValue &value)
    {
        if (!value.isArray())
            return list.member + QStringLiteral(" must be an array");
        // The delete is queued before the rows, so the new list replaces what the employee had. An
        // empty array only clears it.
        clear(list.table);
        const QJsonArray rows = value.toArray();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString where = QStringLiteral("%1[%2]").arg(list.member).arg(i);
            const QJsonObject row = rows[i].toObject();
            Range range;
            if (const QString problem = readRange(rows[i], where, range); !problem.isEmpty())
                return problem;
            if (!row.value(list.textColumn).isString())
                return where + QStringLiteral(": ") + list.textColumn + QStringLiteral(" must be text");
            add(QStringLiteral("INSERT INTO %1 (employee_id, %2, from_date, to_date) VALUES (?, ?, ?, ?)")
                    .arg(list.table, list.textColumn),
                {m_employeeId, row.value(list.textColumn).toString(), dateText(range.from),
                 dateText(range.to)});
        }
        return {};
    }

    QString readLeave(const QJsonValue &value)
    {
        if (!value.isArray())
            return leaveMember + QStringLiteral(" must be an array");
        clear(QStringLiteral("leave_requests"));
        // The employee is looked up once, for the name columns. An unknown employee gets empty
        // names.
        const auto employee = m_database.findEmployee(m_employeeId);
        const QJsonArray rows = value.toArray();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString where = QStringLiteral("%1[%2]").arg(leaveMember).arg(i);
            const QJsonObject row = rows[i].toObject();
            Range range;
            if (const QString problem = readRange(rows[i], where, range); !problem.isEmpty())
                return problem;
            for (const char *text : {"description", "final_status"}) {
                if (row.contains(QLatin1String(text)) && !row.value(QLatin1String(text)).isString())
                    return where + QStringLiteral(": ") + QLatin1String(text) +
                           QStringLiteral(" must be text");
            }
            // Without no_of_leaves, the count is the span counting both ends: a to_date two days
            // after from_date gives 2 + 1 = 3. A present value that integerValue rejects is an
            // error.
            const auto days = row.contains(QLatin1String("no_of_leaves"))
                                  ? integerValue(row.value("no_of_leaves"))
                                  : std::optional<qint64>(range.from.daysTo(range.to) + 1);
            if (!days)
                return where + QStringLiteral(": no_of_leaves must be a whole number");
            // final_status defaults to Approved here, so the column's Pending default never
            // applies to these rows.
            add(QStringLiteral(
                    "INSERT INTO leave_requests (employee_id, first_name, last_name, from_date, to_date,"
                    " no_of_leaves, description, final_status, created_at)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                // Empty, not null: the columns are NOT NULL.
                {m_employeeId, employee ? employee->firstname : QStringLiteral(""),
                 employee ? employee->lastname : QStringLiteral(""), dateText(range.from), dateText(range.to),
                 *days, row.value("description").toString(QStringLiteral("")),
                 row.value("final_status").toString(QStringLiteral("Approved")),
                 timestampText(QDateTime::currentDateTime())});
        }
        return {};
    }

    QString readBalance(const QJsonValue &value)
    {
        // Null both queues clearing the leave_balance rows and stores a null override. An object
        // is stored as given.
        if (!value.isObject() && !value.isNull())
            return balanceMember + QStringLiteral(" must be an object or null");
        if (value.isNull())
            clear(QStringLiteral("leave_balance")); // no balance at all: an empty list
        store(ReplyOverride::balance, value);
        return {};
    }

    // Any JSON value is accepted, so this read cannot fail.
    void readSummary(const QJsonValue &value) { store(ReplyOverride::summary(), value); }

    QString readMonthSummaries(const QJsonValue &value)
    {
        if (!value.isObject())
            return monthSummariesMember + QStringLiteral(" must be an object");
        const QJsonObject months = value.toObject();
        for (auto month = months.begin(); month != months.end(); ++month) {
            // A key passes when the key plus -01 parses as a date. Each yyyy-MM key is then stored
            // under its own summary name.
            if (!parseDate(month.key() + QStringLiteral("-01")))
                return monthSummariesMember + QStringLiteral(": \"") + month.key() +
                       QStringLiteral("\" is not a month (yyyy-MM)");
            store(ReplyOverride::summary(month.key()), month.value());
        }
        return {};
    }

    // Runs the queued actions in order between BEGIN and COMMIT. The first failing action triggers
    // ROLLBACK and returns false. A failed BEGIN means nothing runs.
    bool apply()
    {
        if (!m_database.execute(QStringLiteral("BEGIN")))
            return false;
        for (const auto &action : std::as_const(m_actions)) {
            if (!action()) {
                m_database.execute(QStringLiteral("ROLLBACK"));
                return false;
            }
        }
        // execute returns an empty optional on failure, so only a failed COMMIT gives false here.
        return m_database.execute(QStringLiteral("COMMIT")).has_value();
    }

private:
    // Writes range only when both dates parse. Callers use range only after an empty result.
    static QString readRange(const QJsonValue &value, const QString &where, Range &range)
    {
        if (!value.isObject())
            return where + QStringLiteral(" must be an object");
        const auto from = parseDate(value.toObject().value("from_date").toString());
        const auto to = parseDate(value.toObject().value("to_date").toString());
        if (!from || !to)
            return where + QStringLiteral(": from_date and to_date must read yyyy-MM-dd");
        range = {*from, *to};
        return {};
    }

    void clear(const QString &table)
    {
        add(QStringLiteral("DELETE FROM %1 WHERE employee_id = ?").arg(table), {m_employeeId});
    }

    void add(const QString &sql, const QVariantList &binds)
    {
        // sql and binds are captured by copy and bound only when apply runs.
        m_actions.append([this, sql, binds] { return m_database.execute(sql, binds).has_value(); });
    }

    void store(const QString &name, const QJsonValue &value)
    {
        m_actions.append(
            [this, name, value] { return ReplyOverride::store(m_database, m_employeeId, name, value); });
    }

    Database &m_database;
    QString m_employeeId;
    QList<std::function<bool()>> m_actions;
};

} // namespace

// Members are visited in QJsonObject's key order, which is sorted, so the queue follows that
// order. employee_id is skipped, and any other unknown member is a 400.
HttpReply setCalendarData(Database &database, const HttpRequest &request)
{
    const auto body = jsonObjectBody(request);
    // A missing or non-text employee_id reads as empty and is refused.
    if (!body || body->value("employee_id").toString().isEmpty())
        return errorReply(400, QStringLiteral("Expected a JSON object with a text \"employee_id\""));

    CalendarUpdate update(database, body->value("employee_id").toString());
    for (auto member = body->begin(); member != body->end(); ++member) {
        const QString name = member.key();
        const auto list = std::find_if(dayLists.begin(), dayLists.end(),
                                       [&](const DayList &candidate) { return candidate.member == name; });
        QString problem;
        if (list != dayLists.end())
            problem = update.readDayList(*list, member.value());
        else if (name == leaveMember)
            problem = update.readLeave(member.value());
        else if (name == balanceMember)
            problem = update.readBalance(member.value());
        else if (name == summaryMember)
            update.readSummary(member.value());
        else if (name == monthSummariesMember)
            problem = update.readMonthSummaries(member.value());
        else if (name != QLatin1String("employee_id"))
            problem = QStringLiteral("Unknown member: ") + name;
        if (!problem.isEmpty())
            return errorReply(400, problem);
    }
    // This is reached only after every member's read returned no problem.
    if (!update.apply())
        return errorReply(500, QStringLiteral("Could not store the calendar data"));
    return jsonReply({{"status", "ok"}});
}
