#include "awaittask.h"
#include "core/guardedawait.h"
#include "devserver.h"
#include "manualclock.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "workday/todayview.h"
#include "workday/workday.h"

#include <QCoroTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
const QString employee = u"E7"_s;
const QString markPath = u"/api/mark_attendance.php"_s;
const QDate day(2025, 3, 4);
} // namespace

// Check-in and check-out as a caller without the calendar page drives them (a tray menu), and
// the one rule of lateness.
class TestWorkday : public QObject
{
    Q_OBJECT

private:
    DevServer m_server;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<TestServices> m_env;

    QStringList markBodies()
    {
        QStringList bodies;
        for (const QJsonValue &request : m_server.requests())
            if (request[u"path"].toString() == markPath)
                bodies.append(request[u"body"].toString());
        return bodies;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        QVERIFY(m_server.seedEmployees({QJsonObject{{"employee_id", employee},
                                                    {"username", "ann"},
                                                    {"password", "pw"},
                                                    {"shift_start", "09:00:00"}}}));
    }
    void init()
    {
        m_server.reset();
        m_clock = std::make_unique<ManualClock>(QDateTime(day, QTime(8, 55)));
        m_env = std::make_unique<TestServices>(m_server.baseUrl());
        m_env->timings.lockAfterCheckOut = 50ms;
        m_env->settings->writeString(SettingsKeys::employeeId, employee);
        m_env->settings->writeBool(SettingsKeys::sessionActive, true);
    }
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_env->background.count() == 0 && m_env->attendance.isIdle(), 10000);
        m_env.reset();
        m_clock.reset();
    }

    void lateness_data()
    {
        QTest::addColumn<QString>("scheduled");
        QTest::addColumn<QDate>("startDay");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("late");
        QTest::newRow("7 min 59 s is on time")
            << u"09:00:00"_s << day << QDateTime(day, QTime(9, 7, 59)) << qint64(7) << false;
        QTest::newRow("8 min is late")
            << u"09:00:00"_s << day << QDateTime(day, QTime(9, 8)) << qint64(8) << true;
        QTest::newRow("seconds of the start ignored")
            << u"09:00:45"_s << day << QDateTime(day, QTime(9, 8, 59)) << qint64(8) << true;
        QTest::newRow("hours") << u"09:00"_s << day << QDateTime(day, QTime(10, 15)) << qint64(75) << true;
        QTest::newRow("before the start")
            << u"09:00"_s << day << QDateTime(day, QTime(8, 50)) << qint64(-10) << false;
        QTest::newRow("after midnight")
            << u"23:50:00"_s << day << QDateTime(day.addDays(1), QTime(0, 10)) << qint64(20) << true;
        // 2025-03-09 moves the clocks on in America/New_York: 01:30 to 03:10 is 40 minutes there.
        const QDate change(2025, 3, 9);
        QTest::newRow("across a clock change, the time that passed")
            << u"01:30"_s << change << QDateTime(change, QTime(1, 30)).addSecs(40 * 60) << qint64(40) << true;
    }
    void lateness()
    {
        QFETCH(QString, scheduled);
        QFETCH(QDate, startDay);
        QFETCH(QDateTime, now);
        QFETCH(qint64, minutes);
        QFETCH(bool, late);
        const std::optional<Lateness> lateness = Lateness::at(scheduled, startDay, now);
        QVERIFY(lateness);
        QCOMPARE(lateness->minutes, minutes);
        QCOMPARE(lateness->isLate(), late);
        QCOMPARE(lateness->scheduledTime, scheduled);
    }

    void unreadableStartHasNoLateness()
    {
        QString error;
        QVERIFY(!Lateness::at(u"9"_s, day, QDateTime(day, QTime(10, 0)), &error));
        QCOMPARE(error, u"Invalid shift time: 9"_s);
    }

    void lateCheckInAskedForAndSentWithoutAPage()
    {
        Workday workday(m_env->app());
        std::optional<LateArrival> asked;
        std::optional<Workday::LateCheckIn::Outcome> sent;
        // What a GUI does: opens the screen, which sends once a reason passed, a while later.
        workday.setLateReasonOpener([this, &workday, &asked, &sent](LateArrival arrival) -> QCoro::Task<> {
            asked = arrival;
            m_clock->set(QDateTime(day, QTime(9, 20, 30)));
            const QString reason = u"Flat tyre on the ring road"_s;
            const Workday::LateCheckIn result = co_await workday.sendLateCheckIn(arrival, reason);
            sent = result.outcome;
        });
        m_clock->set(QDateTime(day, QTime(9, 8)));
        await(workday.markTimeIn());
        QVERIFY(asked);
        QCOMPARE(asked->employeeId, employee);
        QCOMPARE(asked->lateness.scheduledTime, u"09:00:00"_s);
        QCOMPARE(asked->lateness.minutes, qint64(8));
        QCOMPARE(sent, Workday::LateCheckIn::Outcome::Accepted);
        // The late variant only, counted again when sent; nothing went through the local queue.
        QCOMPARE(
            markBodies(),
            QStringList{
                u"employee_id=E7&type=time_in&description=Late%20by%2020%20min.%20Reason%3A%20Flat%20tyre%20on%20the%20ring%20road"_s});
        // The day's memory counts from the accepted check-in; the early check-out does not wait for it.
        QTRY_COMPARE(workday.tooRecentUntil(), QDateTime(day, QTime(9, 50, 30)));
        QCOMPARE(workday.buttonState(), AttendanceButtonState::checkedInTooRecent);
        QVERIFY(!workday.lastCheckInTime());
        QVERIFY(!workday.isProcessing());
    }

    void checkInAndOutWithoutAPage()
    {
        Workday workday(m_env->app());
        QSignalSpy early(&workday, &Workday::checkOutTooEarly);
        QSignalSpy messages(&workday, &Workday::messageRequested);
        QSignalSpy lock(&workday, &Workday::lockRequested);
        m_clock->set(QDateTime(day, QTime(9, 0)));
        await(workday.markTimeIn());
        QCOMPARE(markBodies().size(), 1);
        QCOMPARE(workday.lastCheckInTime(), m_clock->now());
        QCOMPARE(workday.buttonState(), AttendanceButtonState::checkedInTooRecent);

        // Within the 30 minutes: the waiting dialog, nothing recorded.
        m_clock->set(QDateTime(day, QTime(9, 10)));
        await(workday.markTimeOut());
        QCOMPARE(early.size(), 1);
        QCOMPARE(early[0][0].toInt(), 1200);
        QCOMPARE(markBodies().size(), 1);

        m_clock->set(QDateTime(day, QTime(9, 31)));
        await(workday.markTimeOut());
        QCOMPARE(markBodies().size(), 2);
        QCOMPARE(m_env->settings->readBool(SettingsKeys::sessionActive), false);
        QCOMPARE(messages.last()[0].toString(), u"Check Out marked. Logging out in 5 seconds..."_s);
        QVERIFY(workday.isLockPending());
        QTRY_COMPARE(lock.size(), 1);
        // Nothing more is tapped before the lock screen.
        await(workday.markTimeIn());
        QCOMPARE(markBodies().size(), 2);
    }

    void aPageGoingWhileItReloadsLeavesTheDayGoingOn()
    {
        // The page's state is destroyed while it reloads after the check-out: its wait ends as
        // a guarded wait does, and the check-out still ends in the lock.
        struct View final : TodayView
        {
            bool hasCheckIn(QDate) const override { return false; }
            QCoro::Task<> tapStored(QString, std::optional<AttendanceResult>) override
            {
                QObject *gone = new QObject;
                QTimer::singleShot(0, gone, [gone] { delete gone; });
                co_await guarded(gone, QCoro::sleepFor(1ms));
            }
        } view;
        Workday workday(m_env->app());
        QSignalSpy messages(&workday, &Workday::messageRequested);
        QSignalSpy lock(&workday, &Workday::lockRequested);
        workday.attach(&view);
        m_clock->set(QDateTime(day, QTime(9, 0)));
        await(workday.markTimeIn());
        m_clock->set(QDateTime(day, QTime(9, 31)));
        await(workday.markTimeOut());
        QCOMPARE(messages.last()[0].toString(), u"Check Out marked. Logging out in 5 seconds..."_s);
        QVERIFY(workday.isLockPending());
        QTRY_COMPARE(lock.size(), 1);
    }

    void aViewTakingOverStartsAfresh()
    {
        // One Workday for the window's life; each calendar page is a view of it in turn.
        struct View final : TodayView
        {
            bool hasCheckIn(QDate) const override { return false; }
            QCoro::Task<> tapStored(QString, std::optional<AttendanceResult>) override { co_return; }
        } first, second;
        Workday workday(m_env->app());
        QSignalSpy lock(&workday, &Workday::lockRequested);
        workday.attach(&first);
        QVERIFY(workday.hasView());
        m_clock->set(QDateTime(day, QTime(9, 0)));
        await(workday.markTimeIn());
        m_clock->set(QDateTime(day, QTime(9, 31)));
        await(workday.markTimeOut());
        QVERIFY(workday.isLockPending());

        // The page gave way to the lock screen before the lock came: none comes.
        bool opened = false;
        workday.setLateReasonOpener([&opened](LateArrival) -> QCoro::Task<> {
            opened = true;
            co_return;
        });
        workday.detach(&second); // not the view: nothing changes
        QVERIFY(workday.hasView() && workday.isLockPending());
        workday.detach(&first);
        QVERIFY(!workday.hasView());
        QTRY_VERIFY(!workday.findChild<QTimer *>(u"lockTimer"_s));
        QCOMPARE(lock.size(), 0);

        // The next page: nothing pending, no check-in of its own to wait for, the opener gone with
        // the page that set it (a late check-in is recorded at once).
        workday.attach(&second);
        QVERIFY(!workday.isLockPending());
        QVERIFY(!workday.lastCheckInTime());
        m_clock->set(QDateTime(day, QTime(10, 30)));
        workday.loadButtonState();
        await(workday.markTimeIn());
        QVERIFY(!opened);
        QCOMPARE(markBodies().size(), 3);
        QCOMPARE(workday.lastTapToday()->type, u"time_in"_s);
        QCOMPARE(workday.lastTapToday()->moment, QDateTime(day, QTime(10, 30)));
    }
};

QTEST_GUILESS_MAIN(TestWorkday)
#include "tst_workday.moc"
