/*
 * Tests when shift reminders fall due, at three levels. ReminderRules::due is checked against
 * hand-built ReminderFacts in a data-driven table and across a clock change. CalendarShiftPlan is
 * checked as it builds a ShiftPlan from the calendar lists on the DevServer. ShiftReminders is
 * checked end to end under a ManualClock, across a restart, offline and over two days. One
 * DevServer is started and seeded once for all slots, and shiftRequests counts its logged
 * shift-time requests to tell whether a fetch happened.
 */
#include "attendance/attendancekeys.h"
#include "calendar/calendarshiftplan.h"
#include "core/datetimeformat.h"
#include "devserver.h"
#include "localzone.h"
#include "manualclock.h"
#include "testservices.h"
#include "workday/reminderrules.h"
#include "workday/shiftreminders.h"
#include "workday/workdaykeys.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets QTest::addColumn<ReminderFacts> and QFETCH carry whole fact sets through the rows of
// rules_data.
Q_DECLARE_METATYPE(ReminderFacts)

namespace {
// Used by factsAt for every rules row and by the calendar fetch; it is seeded with shift_start
// 08:30:00, which the fetched plan must return.
const QString employee = u"E7"_s;
// Reminded in the test over the server, with no calendar data.
const QString reminded = u"E8"_s;
// A fixed date keeps every expectation independent of the real date.
const QDate day(2025, 3, 4); // a Tuesday
// The expected text shows the start as HH:mm even though the plan holds "09:00:00".
const QString notCheckedIn0900 = u"Your shift started at 09:00 and you have not checked in."_s;
// Only requests to this path count as a shift-plan fetch in shiftRequests.
const QString shiftPath = u"/api/get_shift_time.php"_s;

using Tap = AttendanceLocalState::LastTap;
// A tap typed "time_in" is what the rules read as a check-in; any other type, as in the check-out
// rows, is not.
Tap checkIn(const QDateTime &at)
{
    return {u"time_in"_s, at};
}

// A plan from `from` on with the 09:00 start and the given days off.
ShiftPlan plan(QDate from, QMap<QDate, DayOff> daysOff = {}, const QString &start = u"09:00:00"_s)
{
    // The empty start passed by the "no shift start known" row is what yields no reminder at all.
    return ShiftPlan{from, start, std::move(daysOff)};
}

// Preferences stay at their defaults, which the rows pin down: not-checked-in at 10 minutes past
// the start (09:10 for 09:00), still-checked-in after 9 hours, reminders on.
ReminderFacts factsAt(const QDateTime &now)
{
    ReminderFacts facts;
    facts.now = now;
    facts.employeeId = employee;
    facts.plan = plan(now.date());
    return facts;
}
} // namespace

// When the shift reminders come: the rules over local facts, then the reminders with the plan
// from the reference server, offline and across days.
class TestReminders : public QObject
{
    Q_OBJECT

private:
    DevServer m_server;

    // Counts across the whole request log since the last reset; adding the bool adds 0 or 1 per
    // request.
    int shiftRequests()
    {
        int count = 0;
        for (const QJsonValue &request : m_server.requests())
            count += request[u"path"].toString() == shiftPath;
        return count;
    }

private slots:
    // Fails with the server's output so a start-up problem is visible; both employees get the
    // 08:30:00 start that the end-to-end reminder text shows.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        for (const QString &id : {employee, reminded})
            QVERIFY(m_server.seedEmployees({QJsonObject{{"employee_id", id},
                                                        {"username", QString(u"ann"_s + id)},
                                                        {"password", "pw"},
                                                        {"shift_start", "08:30:00"}}}));
    }

    // Rows reuse and mutate one `facts`, so order matters: the 09:30 row keeps the 30 minutes set
    // for the 09:29 row, and the 10 h rows keep the 08:57 check-in.
    void rules_data()
    {
        QTest::addColumn<ReminderFacts>("facts");
        QTest::addColumn<QStringList>("expected");
        const auto at = [](QTime time) { return factsAt(QDateTime(day, time)); };
        const QDateTime checkedIn(day, QTime(8, 57));
        const QString stillIn = u"You have been checked in since 08:57. Check out before you leave."_s;

        // 09:09:59 and 09:10 bracket the default 10 minutes after a 09:00 start.
        QTest::newRow("before the threshold") << at(QTime(9, 9, 59)) << QStringList();
        QTest::newRow("at the threshold") << at(QTime(9, 10)) << QStringList{notCheckedIn0900};
        ReminderFacts facts = at(QTime(9, 29));
        facts.preferences.minutesAfterShiftStart = 30;
        QTest::newRow("30 minutes chosen, 29 passed") << facts << QStringList();
        facts.now = QDateTime(day, QTime(9, 30));
        QTest::newRow("30 minutes chosen, 30 passed") << facts << QStringList{notCheckedIn0900};
        QTest::newRow("the workday over") << at(QTime(18, 0)) << QStringList();

        // Any tap today suppresses the not-checked-in reminder, even a later check-out.
        facts = at(QTime(9, 30));
        facts.lastTapToday = checkIn(checkedIn);
        QTest::newRow("already checked in") << facts << QStringList();
        facts.lastTapToday = Tap{u"time_out"_s, QDateTime(day, QTime(9, 20))};
        QTest::newRow("checked in and out already") << facts << QStringList();
        facts = at(QTime(9, 30));
        // The shown-for date is compared per day: today's suppresses, yesterday's does not.
        facts.notCheckedInShownFor = day;
        QTest::newRow("shown today already") << facts << QStringList();
        facts.notCheckedInShownFor = day.addDays(-1);
        QTest::newRow("shown yesterday") << facts << QStringList{notCheckedIn0900};

        // Checked in at 08:57, so 9 hours end at 17:57; one second earlier nothing is due.
        facts = at(QTime(17, 56, 59));
        facts.lastTapToday = checkIn(checkedIn);
        QTest::newRow("checked in 8 h 59 min") << facts << QStringList();
        facts.now = QDateTime(day, QTime(17, 57));
        QTest::newRow("checked in 9 h") << facts << QStringList{stillIn};
        // With workdayMinutes 600 the limit moves to 18:57.
        facts.now = QDateTime(day, QTime(18, 56));
        facts.preferences.workdayMinutes = 10 * 60;
        QTest::newRow("a workday of 10 h chosen, 9 h 59 min passed") << facts << QStringList();
        facts.now = QDateTime(day, QTime(18, 57));
        facts.preferences.workdayMinutes = 10 * 60;
        QTest::newRow("a workday of 10 h chosen") << facts << QStringList{stillIn};
        facts.stillCheckedInShownFor = day;
        QTest::newRow("still checked in, shown today already") << facts << QStringList();

        // Every kind of day off silences both reminders, including a check-in left open that day.
        for (const auto &[name, off] :
             {std::pair{"holiday", DayOff::Holiday}, std::pair{"weekly off", DayOff::WeeklyOff},
              std::pair{"alternate off", DayOff::AlternateOff},
              std::pair{"annual leave", DayOff::AnnualLeave}}) {
            facts = at(QTime(9, 30));
            facts.plan = plan(day, {{day, off}});
            QTest::newRow(name) << facts << QStringList();
            facts.now = QDateTime(day, QTime(18, 0));
            facts.lastTapToday = checkIn(checkedIn);
            QTest::newRow(qPrintable(u"checked in on a "_s + QLatin1StringView(name)))
                << facts << QStringList();
        }
        facts = at(QTime(9, 30));
        // A plan begun daysAhead days back no longer covers `day`: no start reminder, yet the
        // still-checked-in one needs no plan and fires (08:57 to 18:00 is over 9 h).
        facts.plan = plan(day.addDays(-ShiftPlan::daysAhead));
        QTest::newRow("a day the kept plan does not cover") << facts << QStringList();
        facts.now = QDateTime(day, QTime(18, 0));
        facts.lastTapToday = checkIn(checkedIn);
        QTest::newRow("checked in on a day the plan does not cover") << facts << QStringList{stillIn};
        facts = at(QTime(9, 30));
        // A plan fetched three days back still covers `day`.
        facts.plan = plan(day.addDays(-3));
        QTest::newRow("a plan kept from three days ago") << facts << QStringList{notCheckedIn0900};
        facts.plan.reset();
        QTest::newRow("no plan kept") << facts << QStringList();
        facts.plan = plan(day, {}, QString());
        QTest::newRow("no shift start known") << facts << QStringList();

        facts = at(QTime(9, 30));
        // Without an employee id nothing is due even with a plan.
        facts.employeeId.clear();
        QTest::newRow("no employee known") << facts << QStringList();
        facts = at(QTime(9, 30));
        facts.preferences.remindersEnabled = false;
        QTest::newRow("reminders turned off") << facts << QStringList();

        // A shift that starts late in the evening goes on past midnight.
        const QDate next = day.addDays(1);
        // Start 23:55 plus 10 minutes is 00:05 the next day, so the reminder belongs to the shift
        // that began on `day`.
        facts = factsAt(QDateTime(next, QTime(0, 5)));
        facts.plan = plan(day, {}, u"23:55"_s);
        QTest::newRow("a night shift, reminded after midnight")
            << facts << QStringList{u"Your shift started at 23:55 and you have not checked in."_s};
        // Yesterday's last tap counts for a night shift only if it is a check-in.
        facts.lastTapYesterday = checkIn(QDateTime(day, QTime(23, 50)));
        QTest::newRow("a night shift, checked in before midnight") << facts << QStringList();
        facts.lastTapYesterday = Tap{u"time_out"_s, QDateTime(day, QTime(8, 0))};
        QTest::newRow("a night shift, yesterday's last tap a check-out")
            << facts << QStringList{u"Your shift started at 23:55 and you have not checked in."_s};
        facts.lastTapYesterday.reset();
        facts.lastTapToday = checkIn(QDateTime(next, QTime(0, 1)));
        QTest::newRow("a night shift, checked in after midnight") << facts << QStringList();
        facts.lastTapToday.reset();
        // The shown-for date is the shift's start day, so a reminder shown before midnight is not
        // repeated after it.
        facts.notCheckedInShownFor = day;
        QTest::newRow("a night shift, shown before midnight") << facts << QStringList();
        // The new day has no check-in: yesterday's is the forgotten check-out's business.
        facts = factsAt(QDateTime(next, QTime(0, 30)));
        facts.lastTapYesterday = checkIn(QDateTime(day, QTime(15, 0)));
        QTest::newRow("checked in yesterday, after midnight") << facts << QStringList();
    }

    // Only the texts are compared, in the order due returns them; kind and day are left to the
    // other tests.
    void rules()
    {
        QFETCH(ReminderFacts, facts);
        QFETCH(QStringList, expected);
        QStringList texts;
        for (const Reminder &reminder : ReminderRules::due(facts))
            texts.append(reminder.text);
        QCOMPARE(texts, expected);
    }

    void aDaylightSavingChangeCountsTheTimeThatPassed()
    {
        const LocalZone newYork("America/New_York");
        const QDate change(2025, 3, 9); // 02:00 becomes 03:00
        // The clock skips 02:00 to 03:00 that day, so 9 elapsed hours from 00:30 end at 10:30 on
        // the clock, not 09:30; 09:29 and 10:29 must give nothing.
        ReminderFacts facts = factsAt(QDateTime(change, QTime(9, 29)));
        // Checked in at 00:30, before the change: nine hours later the clock says 10:30.
        facts.lastTapToday = checkIn(QDateTime(change, QTime(0, 30)));
        QCOMPARE(ReminderRules::due(facts), QList<Reminder>());
        facts.now = QDateTime(change, QTime(10, 29));
        QCOMPARE(ReminderRules::due(facts), QList<Reminder>());
        facts.now = QDateTime(change, QTime(10, 30));
        QCOMPARE(ReminderRules::due(facts),
                 (QList<Reminder>{{Reminder::Kind::StillCheckedIn, change,
                                   u"You have been checked in since 00:30. Check out before you leave."_s}}));
        // The shift start is a time on the clock: 09:10 on the day of the change.
        facts = factsAt(QDateTime(change, QTime(9, 10)));
        QCOMPARE(ReminderRules::due(facts),
                 (QList<Reminder>{{Reminder::Kind::NotCheckedIn, change, notCheckedIn0900}}));
    }

    // From Tuesday 4 March the plan runs to the 17th. Saturday the 8th is not off because it is
    // the alternate date, and the 15th is. The lowercase "sunday" still gives the 9th and 16th.
    // Pending leave on the 10th is not a day off. The "Team meeting" schedule on the 4th is no
    // holiday.
    void thePlanComesFromTheCalendarsLists()
    {
        // Tuesday 4 March: Wednesday an alternate off for Saturday 8th, which is worked; Thursday
        // leave; Friday a holiday; Sunday off; a schedule that is no holiday changes nothing.
        QVERIFY(m_server.setOffDays(
            employee,
            {QJsonObject{{"day_off", "Saturday"}, {"from_date", "2025-03-01"}, {"to_date", "2025-03-31"}},
             QJsonObject{{"day_off", "sunday"}, {"from_date", "2025-03-01"}, {"to_date", "2025-03-31"}}}));
        QVERIFY(m_server.setAlternateOffDays(employee, {QJsonObject{{"alternate_Date", "2025-03-08"},
                                                                    {"from_date", "2025-03-05"},
                                                                    {"to_date", "2025-03-05"}}}));
        QVERIFY(m_server.setAnnualLeave(employee,
                                        {QJsonObject{{"from_date", "2025-03-06"}, {"to_date", "2025-03-06"}},
                                         QJsonObject{{"from_date", "2025-03-10"},
                                                     {"to_date", "2025-03-10"},
                                                     {"final_status", "Pending"}}}));
        QVERIFY(m_server.setSchedules(employee, {QJsonObject{{"description", "Founders Day Holiday"},
                                                             {"from_date", "2025-03-07"},
                                                             {"to_date", "2025-03-07"}},
                                                 QJsonObject{{"description", "Team meeting"},
                                                             {"from_date", "2025-03-04"},
                                                             {"to_date", "2025-03-04"}}}));
        TestServices env(m_server.baseUrl());
        CalendarShiftPlan source(env.attendanceApi, env.calendarApi);
        const std::optional<ShiftPlan> fetched = QCoro::waitFor(source.fetch(employee, day));
        QVERIFY(fetched);
        // The start comes from the attendance data, seconds included.
        QCOMPARE(fetched->shiftStart, u"08:30:00"_s);
        QMap<QDate, DayOff> expected{
            {QDate(2025, 3, 5), DayOff::AlternateOff}, {QDate(2025, 3, 6), DayOff::AnnualLeave},
            {QDate(2025, 3, 7), DayOff::Holiday},      {QDate(2025, 3, 9), DayOff::WeeklyOff},
            {QDate(2025, 3, 15), DayOff::WeeklyOff},   {QDate(2025, 3, 16), DayOff::WeeklyOff}};
        QCOMPARE(fetched->daysOff, expected);
        // Coverage spans 4 to 17 March inclusive, fourteen days.
        QVERIFY(fetched->covers(QDate(2025, 3, 17)) && !fetched->covers(QDate(2025, 3, 18)));

        // Kept and read back as it was.
        QVERIFY(fetched->write(*env.settings, employee));
        QCOMPARE(ShiftPlan::read(*env.settings, employee), fetched);

        // A list that does not load tells nothing: no plan, not one with fewer days off.
        m_server.setFault(u"/api/get_off_days.php"_s, QJsonObject{{"status", 500}});
        QCOMPARE(QCoro::waitFor(source.fetch(employee, day)), std::nullopt);
        m_server.reset();
    }

    void remindersComeOnceAndWorkOffline()
    {
        // Clears the request log so shiftRequests counts only this test's fetches.
        m_server.reset();
        ManualClock clock(QDateTime(day, QTime(8, 0)));
        TestServices env(m_server.baseUrl());
        SettingsStore &settings = *env.settings;
        CalendarShiftPlan source(env.attendanceApi, env.calendarApi);
        ShiftReminders reminders(settings, env.accounts, env.background, source, std::chrono::minutes(1));
        QSignalSpy due(&reminders, &ShiftReminders::reminderDue);
        // Fetches run as background jobs; waiting until none is left makes the request counts and
        // kept plan settled.
        const auto settle = [&] { QTRY_VERIFY_WITH_TIMEOUT(env.background.count() == 0, 10000); };

        // Nobody signed in: nothing asked, nothing told.
        reminders.check();
        settle();
        QCOMPARE(shiftRequests(), 0);
        settings.writeString(SettingsKeys::employeeId, reminded);

        // Fetched once for the day and kept.
        reminders.check();
        settle();
        QCOMPARE(shiftRequests(), 1);
        QCOMPARE(ShiftPlan::read(settings, reminded)->from, day);
        // At 08:39, one minute short of 08:30 plus 10, the kept plan serves and nothing is fetched
        // or due.
        clock.set(QDateTime(day, QTime(8, 39)));
        reminders.check();
        settle();
        QCOMPARE(shiftRequests(), 1);
        QCOMPARE(due.size(), 0);
        // No settle here: with the plan kept, the reminder is emitted within check itself.
        clock.set(QDateTime(day, QTime(8, 40)));
        reminders.check();
        QCOMPARE(due.size(), 1);
        QCOMPARE(due[0][0].value<Reminder>().text,
                 u"Your shift started at 08:30 and you have not checked in."_s);
        reminders.check();
        QCOMPARE(due.size(), 1);
        // Shown is shown, also for the next process.
        ShiftReminders restarted(settings, env.accounts, env.background, source, std::chrono::minutes(1));
        QSignalSpy dueAfterRestart(&restarted, &ShiftReminders::reminderDue);
        restarted.check();
        QCOMPARE(dueAfterRestart.size(), 0);

        // Offline from here: the kept plan and the tap memory are enough.
        QVERIFY(AttendanceLocalState::recordTap(settings, reminded, u"time_in"_s));
        m_server.stop();
        // 08:40 plus 9 hours is 17:40, answered from the kept plan and tap with the server down.
        clock.set(QDateTime(day, QTime(17, 40)));
        reminders.check();
        QCOMPARE(due.size(), 2);
        QCOMPARE(due[1][0].value<Reminder>().text,
                 u"You have been checked in since 08:40. Check out before you leave."_s);

        // The next day the fetch fails; the plan kept yesterday still covers it, and the fetch
        // is tried again a quarter of an hour later, not at every check.
        clock.set(QDateTime(day.addDays(1), QTime(8, 40)));
        reminders.check();
        settle();
        QCOMPARE(due.size(), 3);
        QCOMPARE(due[2][0].value<Reminder>().day, day.addDays(1));
        QVERIFY(m_server.restart());
        m_server.reset();
        // 14 minutes after the failed try no new fetch is made; at 15 minutes one is made.
        clock.set(QDateTime(day.addDays(1), QTime(8, 54)));
        reminders.check();
        settle();
        QCOMPARE(shiftRequests(), 0);
        clock.set(QDateTime(day.addDays(1), QTime(8, 55)));
        reminders.check();
        settle();
        QCOMPARE(shiftRequests(), 1);
        // The refetched plan starts on the new day, and the reminder already shown for it is not
        // repeated.
        QCOMPARE(ShiftPlan::read(settings, reminded)->from, day.addDays(1));
        QCOMPARE(due.size(), 3);
    }
};

// Runs under a QCoreApplication, which is enough for the timers, signals and network calls used
// here.
QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
