/*
 * Fills the database with two demo employees and about two months of history for each, so the
 * calendar, leave and status routes have data to show. seedDemo runs everything in one transaction
 * and skips employees that already exist. It rolls back when any insert for an employee fails, and
 * otherwise returns one account line per demo employee, including those already present.
 * DemoSeeder::seed adds weekly off-day ranges, a holiday, a worked Sunday with an alternate Monday
 * off and an approved leave day in each month, a pending future leave, a balance of 18, and
 * check-ins from the first of last month up to the day before today.
 */
#include "seed.h"

#include "database.h"
#include "timestamps.h"

#include <QDateTime>

namespace {

struct DemoEmployee
{
    Employee employee;
    QString password;
    QStringList weeklyOff;
};

// The shift start strings must be ISO times, because both the seeder and the status route read
// them with Qt::ISODate.
const QList<DemoEmployee> demoEmployees = {
    {{"1001", "alice", "alice@example.com", "Alice", "Archer", "09:00:00", {}}, "alice123", {"Sunday"}},
    {{"1002", "bob", "bob@example.com", "Bob", "Baker", "10:00:00", {}}, "bob123", {"Saturday", "Sunday"}},
};

// Returns the nth given weekday of month's month. Example: if the 1st is a Friday, the second
// Wednesday is found by moving to the 6th and adding 7, which gives the 13th.
QDate nthWeekday(QDate month, int weekday, int nth)
{
    QDate day(month.year(), month.month(), 1);
    while (day.dayOfWeek() != weekday)
        day = day.addDays(1);
    return day.addDays(7 * (nth - 1));
}

class DemoSeeder
{
public:
    DemoSeeder(Database &database, QDate today) : m_database(database), m_today(today) {}

    bool seed(const DemoEmployee &demo)
    {
        const QString id = demo.employee.employeeId;
        if (!m_database.addEmployee(demo.employee, demo.password))
            return false;
        // month is the first of the current month and lastMonth the first of the previous one.
        const QDate month(m_today.year(), m_today.month(), 1);
        const QDate lastMonth = month.addMonths(-1);
        // From the start of last month's year, so January still has last December's off days.
        for (const QString &day : demo.weeklyOff)
            add("INSERT INTO off_days (employee_id, day_off, from_date, to_date) VALUES (?, ?, ?, ?)",
                {id, day, dateText(QDate(lastMonth.year(), 1, 1)), dateText(QDate(m_today.year(), 12, 31))});

        // Both months show every kind of day: a holiday on the second Wednesday, the third Sunday
        // worked with the Monday after it off instead, an approved day of leave on the first
        // Tuesday, two absent days and, by the check-ins below, present days and days without a
        // check-out.
        QSet<QDate> skipped;
        QSet<QDate> workedSundays;
        for (const QDate &m : {lastMonth, month}) {
            const QDate holiday = nthWeekday(m, Qt::Wednesday, 2);
            add("INSERT INTO schedules (employee_id, description, from_date, to_date) VALUES (?, ?, ?, ?)",
                {id, QStringLiteral("Founders Day Holiday"), dateText(holiday), dateText(holiday)});
            // Both demo employees have Sunday as a weekly off day, so this worked Sunday overrides
            // that off day, and the Monday after it is off instead.
            const QDate workedSunday = nthWeekday(m, Qt::Sunday, 3);
            add("INSERT INTO alternate_off (employee_id, alternate_Date, from_date, to_date) VALUES (?, ?, "
                "?, ?)",
                {id, dateText(workedSunday), dateText(workedSunday.addDays(1)),
                 dateText(workedSunday.addDays(1))});
            const QDate leaveDay = nthWeekday(m, Qt::Tuesday, 1);
            add("INSERT INTO leave_requests (employee_id, first_name, last_name, from_date, to_date, "
                "no_of_leaves, description, final_status, created_at) VALUES (?, ?, ?, ?, ?, 1, ?, "
                "'Approved', ?)",
                {id, demo.employee.firstname, demo.employee.lastname, dateText(leaveDay), dateText(leaveDay),
                 QStringLiteral("Family visit"), timestampText(leaveDay.addDays(-7).startOfDay())});
            // skipped holds the days that get no attendance entries: the holiday, the alternate
            // Monday off and the leave day.
            skipped += {holiday, workedSunday.addDays(1), leaveDay};
            workedSundays.insert(workedSunday);
        }
        // The pending request falls in next month and spans two days from the second Thursday.
        // Being Pending, it leaves the balance unchanged.
        const QDate pendingDay = nthWeekday(month.addMonths(1), Qt::Thursday, 2);
        add("INSERT INTO leave_requests (employee_id, first_name, last_name, from_date, to_date, "
            "no_of_leaves,"
            " description, final_status, created_at) VALUES (?, ?, ?, ?, ?, 2, ?, 'Pending', ?)",
            {id, demo.employee.firstname, demo.employee.lastname, dateText(pendingDay),
             dateText(pendingDay.addDays(1)), QStringLiteral("Wedding"),
             timestampText(m_today.startOfDay())});
        add("INSERT INTO leave_balance (employee_id, total_annual_leave) VALUES (?, 18)", {id});

        const QTime start = QTime::fromString(demo.employee.shiftStart, Qt::ISODate);
        const auto isOff = [&](QDate day) {
            // A weekly off day gets entries only when it is one of the worked third Sundays.
            return skipped.contains(day) || (isWeeklyOff(demo, day) && !workedSundays.contains(day));
        };
        QSet<QDate> absent;
        for (const QDate &m : {lastMonth, month}) {
            // The 11th and 22nd, moved forward past off days, get no entries, so the status route
            // counts them as absent once they are past.
            for (const int from : {11, 22}) { // or the next working day
                QDate day(m.year(), m.month(), from);
                while (isOff(day))
                    day = day.addDays(1);
                absent.insert(day);
            }
        }
        for (QDate day = lastMonth; day < m_today; day = day.addDays(1)) {
            if (isOff(day) || absent.contains(day))
                continue;
            // Mostly on time, now and then late; every seventh day without a check-out.
            const int arrival = (day.day() * 37) % 30 - 12 + (day.day() % 9 == 0 ? 25 : 0);
            addEntry(id, "time_in", QDateTime(day, start.addSecs(arrival * 60 + day.day())));
            // The 7th, 14th, 21st and 28th get no time_out.
            if (day.day() % 7 != 0)
                addEntry(id, "time_out",
                         QDateTime(day, start.addSecs(9 * 3600 + ((day.day() * 13) % 50) * 60)));
        }
        return m_ok;
    }

private:
    // Matches the English day name exactly, so the weeklyOff strings must be capitalized the same
    // way.
    static bool isWeeklyOff(const DemoEmployee &demo, QDate day)
    {
        return demo.weeklyOff.contains(QLocale(QLocale::English).dayName(day.dayOfWeek()));
    }

    void add(const char *sql, const QVariantList &binds)
    {
        // The insert runs before && m_ok, so later inserts still happen after a failure, but m_ok
        // stays false once any insert has failed.
        m_ok = m_database.insert(QString::fromLatin1(sql), binds).has_value() && m_ok;
    }

    void addEntry(const QString &id, const char *type, const QDateTime &moment)
    {
        // received_at is set equal to timestamp.
        add("INSERT INTO attendance (employee_id, type, timestamp, received_at) VALUES (?, ?, ?, ?)",
            {id, QString::fromLatin1(type), timestampText(moment), timestampText(moment)});
    }

    Database &m_database;
    QDate m_today;
    bool m_ok = true;
};

} // namespace

std::optional<QStringList> seedDemo(Database &database, QDate today)
{
    QStringList accounts;
    // All employees share this one transaction, so a failure for the second employee also rolls
    // back the first.
    database.execute(QStringLiteral("BEGIN")); // one commit instead of one per row
    for (const DemoEmployee &demo : demoEmployees) {
        accounts.append(QStringLiteral("demo account: employee_id %1, username %2, password %3")
                            .arg(demo.employee.employeeId, demo.employee.username, demo.password));
        // An employee already present is listed but not seeded again.
        if (database.findEmployee(demo.employee.employeeId))
            continue;
        if (!DemoSeeder(database, today).seed(demo)) {
            database.execute(QStringLiteral("ROLLBACK"));
            return std::nullopt;
        }
    }
    // A failed commit is reported like a failed seed.
    if (!database.execute(QStringLiteral("COMMIT")))
        return std::nullopt;
    return accounts;
}
