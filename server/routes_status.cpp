/*
 * Builds one employee's attendance summary over a date range. The range must be two dates joined
 * by " - ", in order, spanning at most 366 days counted inclusively. A summary stored through
 * ReplyOverride, first for the start month and then the general one, is returned before the
 * employee is even looked up. Otherwise loadMarks collects holidays, off days, worked alternate
 * days and approved leave into date sets, and the attendance rows give each day's earliest time_in
 * and latest time_out. One pass over the days up to the injected today then classifies and counts
 * each day.
 */
#include "database.h"
#include "replyoverrides.h"
#include "router.h"
#include "routes.h"
#include "timestamps.h"

#include <QLocale>
#include <QSet>

namespace {

// Lateness bands in minutes after the shift start, as HR counts them.
constexpr int lateLevel1After = 7;
// Level 1 covers more than 7 and up to 30 minutes late; level 2 covers anything above 30.
constexpr int lateLevel2After = 30;
// A first check-in 15 or more minutes before the shift start counts as an early arrival.
constexpr int earlyArrivalBefore = 15;
// The shift end is the shift start plus these hours. A late sitting is a last time_out at least
// lateSittingAfter minutes past that end.
constexpr int shiftHours = 9;
constexpr int lateSittingAfter = 60;
// start->daysTo(end) must stay below this, so the longest range accepted is 366 days counting both
// ends.
constexpr qint64 longestRangeDays = 366;

// Failures here use "success": false, and summaryReply uses "success": true, in place of the
// "status" key.
HttpReply failure(int status, const QString &message)
{
    return jsonReply({{"success", false}, {"message", message}}, status);
}

// Date sets built once per request, so classifying each day is a set lookup.
struct DayMarks
{
    QSet<QDate> holidays;
    QSet<QDate> offDays;
    QSet<QDate> alternateWorkDays;
    QSet<QDate> leaveDays;
};

// Calls visit for every day of each row's from_date..to_date range.
template <typename Visit> void forEachDay(const Rows &rows, Visit visit)
{
    for (const QVariantMap &row : rows) {
        const auto from = parseDate(row.value("from_date").toString());
        const auto to = parseDate(row.value("to_date").toString());
        // Rows with an unreadable date are skipped; a to_date before from_date yields no days.
        if (!from || !to)
            continue;
        for (QDate day = *from; day <= *to; day = day.addDays(1))
            visit(row, day);
    }
}

std::optional<DayMarks> loadMarks(Database &database, const QString &employeeId)
{
    const auto schedules = database.select(
        QStringLiteral("SELECT description, from_date, to_date FROM schedules WHERE employee_id = ?"),
        {employeeId});
    const auto offDays = database.select(
        QStringLiteral("SELECT day_off, from_date, to_date FROM off_days WHERE employee_id = ?"),
        {employeeId});
    const auto alternates = database.select(
        QStringLiteral("SELECT alternate_Date, from_date, to_date FROM alternate_off WHERE employee_id = ?"),
        {employeeId});
    const auto leave =
        database.select(QStringLiteral("SELECT from_date, to_date FROM leave_requests"
                                       " WHERE employee_id = ? AND lower(final_status) = 'approved'"),
                        {employeeId});
    if (!schedules || !offDays || !alternates || !leave)
        return std::nullopt;

    DayMarks marks;
    forEachDay(*schedules, [&](const QVariantMap &row, QDate day) {
        // A schedule whose lowercased description contains "holiday" or "off" anywhere marks every
        // day of its range as a holiday; any other schedule marks nothing.
        const QString text = row.value("description").toString().toLower();
        if (text.contains(QLatin1String("holiday")) || text.contains(QLatin1String("off")))
            marks.holidays.insert(day);
    });
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    forEachDay(*offDays, [&](const QVariantMap &row, QDate day) {
        // An off_days row names a weekday: only days in its range whose English day name matches,
        // ignoring case, become off days. For example, "sunday" over a full year marks each
        // Sunday.
        if (english.dayName(day.dayOfWeek()).compare(row.value("day_off").toString(), Qt::CaseInsensitive) ==
            0)
            marks.offDays.insert(day);
    });
    forEachDay(*alternates, [&](const QVariantMap &row, QDate day) {
        // Every day of an alternate_off range becomes an off day, while its alternate_Date becomes
        // a work day that later outweighs any off-day mark on that date.
        marks.offDays.insert(day);
        if (const auto worked = parseDate(row.value("alternate_Date").toString()))
            marks.alternateWorkDays.insert(*worked);
    });
    forEachDay(*leave, [&](const QVariantMap &, QDate day) { marks.leaveDays.insert(day); });
    return marks;
}

HttpReply summaryReply(const QString &employeeId, QDate start, QDate end, const QJsonValue &summary)
{
    return jsonReply(
        {{"success", true},
         {"data", QJsonObject{{"employee_id", employeeId},
                              {"range", QJsonObject{{"start", dateText(start)}, {"end", dateText(end)}}},
                              {"attendance_summary", summary}}}});
}

// The summary a test has set for the month the range starts in, else for every range.
std::optional<QJsonValue> summarySetByTest(Database &database, const QString &employeeId, QDate start)
{
    // The month comes from start only, so a range crossing months uses the first month's summary
    // before the general one.
    if (auto set =
            ReplyOverride::find(database, employeeId, ReplyOverride::summary(start.toString("yyyy-MM"))))
        return set;
    return ReplyOverride::find(database, employeeId, ReplyOverride::summary());
}

HttpReply status(Database &database, const HttpRequest &request, QDate today)
{
    const QString employeeId = request.queryValue(QStringLiteral("employee"));
    const QStringList range = request.queryValue(QStringLiteral("range")).split(QStringLiteral(" - "));
    if (employeeId.isEmpty())
        return failure(400, QStringLiteral("Missing query parameter: employee"));
    // Anything but exactly one " - " separator leaves both dates empty, and the check below
    // rejects them.
    const auto start = range.size() == 2 ? parseDate(range[0].trimmed()) : std::nullopt;
    const auto end = range.size() == 2 ? parseDate(range[1].trimmed()) : std::nullopt;
    if (!start || !end || *end < *start || start->daysTo(*end) >= longestRangeDays)
        return failure(400, QStringLiteral("Query parameter range must read \"yyyy-MM-dd - yyyy-MM-dd\""));
    // This runs before the employee check, so a stored summary answers even for an id missing from
    // the employees table.
    if (const auto set = summarySetByTest(database, employeeId, *start))
        return summaryReply(employeeId, *start, *end, *set);
    const auto employee = database.findEmployee(employeeId);
    if (!employee)
        return failure(404, QStringLiteral("Unknown employee: ") + employeeId);
    const auto marks = loadMarks(database, employeeId);
    // The range filter compares the first ten characters of timestamp as text, which matches only
    // timestamps that begin with a yyyy-MM-dd date.
    const auto entries =
        database.select(QStringLiteral("SELECT type, timestamp FROM attendance WHERE employee_id = ?"
                                       " AND substr(timestamp, 1, 10) BETWEEN ? AND ?"),
                        {employeeId, dateText(*start), dateText(*end)});
    if (!marks || !entries)
        return failure(500, QStringLiteral("Could not read the attendance data"));

    QHash<QDate, QTime> firstIn;
    QHash<QDate, QTime> lastOut;
    for (const QVariantMap &row : *entries) {
        const auto moment = parseTimestamp(row.value("timestamp").toString());
        if (!moment)
            continue;
        const QDate day = moment->date();
        // Keeps the earliest time_in of each day; the next check keeps the latest time_out.
        if (row.value("type") == QLatin1String("time_in") &&
            (!firstIn.contains(day) || moment->time() < firstIn[day]))
            firstIn[day] = moment->time();
        if (row.value("type") == QLatin1String("time_out") && moment->time() > lastOut.value(day))
            lastOut[day] = moment->time();
    }

    const QTime shiftStart = QTime::fromString(employee->shiftStart, Qt::ISODate);
    // Example: a shift start of 09:00:00 gives a shift end of 18:00, so a last time_out at 19:00
    // or later is a late sitting.
    const QTime shiftEnd = shiftStart.addSecs(shiftHours * 3600);
    int present = 0, absent = 0, holidays = 0, lateLevel1 = 0, lateLevel2 = 0, early = 0, lateSittings = 0;
    // Days after today are never counted, even when they fall inside the range.
    for (QDate day = *start; day <= *end && day <= today; day = day.addDays(1)) {
        if (firstIn.contains(day)) {
            ++present;
            // Example: a 09:00 shift with a first check-in at 09:20 gives 20, a level 1 late;
            // 08:40 gives -20, an early arrival. The division truncates, so 59 seconds late counts
            // as 0.
            const qint64 lateMinutes = shiftStart.secsTo(firstIn[day]) / 60;
            lateLevel2 += lateMinutes > lateLevel2After;
            lateLevel1 += lateMinutes > lateLevel1After && lateMinutes <= lateLevel2After;
            early += -lateMinutes >= earlyArrivalBefore;
            lateSittings += lastOut.contains(day) && shiftEnd.secsTo(lastOut[day]) / 60 >= lateSittingAfter;
        } else if (marks->holidays.contains(day)) {
            ++holidays;
        } else if (marks->leaveDays.contains(day) ||
                   (marks->offDays.contains(day) && !marks->alternateWorkDays.contains(day))) {
            // Leave days and off days without a check-in count toward no total.
            continue;
        } else if (day < today) {
            ++absent; // today still has time for a check-in
        }
    }

    return summaryReply(employeeId, *start, *end,
                        QJsonObject{{"present_days", present},
                                    {"absent_days", absent},
                                    {"holiday_days", holidays},
                                    {"late_arrivals_level_1", lateLevel1},
                                    {"late_arrivals_level_2", lateLevel2},
                                    {"early_arrivals", early},
                                    {"late_sittings", lateSittings}});
}

} // namespace

void addStatusRoute(Router &router, Database &database, std::function<QDate()> today)
{
    // today() is called on each request, so the cut-off follows the injected clock, not the time
    // the route was registered.
    router.add("GET", QStringLiteral("/api/status.php"),
               [&database, today](const HttpRequest &request) { return status(database, request, today()); });
}
