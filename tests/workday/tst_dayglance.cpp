/*
 * Table-drives DayGlance::of, which turns a Facts snapshot into what the tray shows: a state, a
 * tooltip, and the label and enabled flag of its single tap. The snapshot covers sign-in, lock
 * state, today's last tap, the count of waiting records and any running action. The helpers start
 * from a signed-in, unlocked employee at 15:09 on a fixed day, and each row then changes one or
 * two facts. The tooltip durations are all worked out from that 15:09. glance also checks that a
 * sync offer appears exactly when records are waiting.
 */
#include "workday/dayglance.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registering both types lets them serve as QTest data columns.
Q_DECLARE_METATYPE(DayGlance::Facts)
Q_DECLARE_METATYPE(DayGlance::State)

namespace {
const QDate day(2025, 3, 4);

DayGlance::Facts signedIn()
{
    DayGlance::Facts facts;
    // Every "so far" duration is counted up to this moment; from 08:57 to 15:09 it is 6 h 12 min.
    facts.now = QDateTime(day, QTime(15, 9));
    facts.signedIn = true;
    facts.unlocked = true;
    return facts;
}

DayGlance::Facts checkedInAt(QTime time)
{
    DayGlance::Facts facts = signedIn();
    // The check-out button state together with a time_in tap on the same day is what these rows
    // treat as checked in.
    facts.buttons = AttendanceButtonState::canCheckOut;
    facts.lastTapToday = AttendanceLocalState::LastTap{u"time_in"_s, QDateTime(day, time)};
    return facts;
}
} // namespace

// The tray's words for the day and its one tap.
class TestDayGlance : public QObject
{
    Q_OBJECT

private slots:
    void glance_data()
    {
        QTest::addColumn<DayGlance::Facts>("facts");
        QTest::addColumn<DayGlance::State>("state");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("tapLabel");
        QTest::addColumn<bool>("tapEnabled");
        using State = DayGlance::State;

        QTest::newRow("not checked in") << signedIn() << State::NotCheckedIn
                                        << u"Vorlane\nNot checked in today"_s << u"Check In"_s << true;
        QTest::newRow("checked in") << checkedInAt(QTime(8, 57)) << State::CheckedIn
                                    << u"Vorlane\nChecked in since 08:57 · 6 h 12 min so far"_s
                                    << u"Check Out"_s << true;
        // From 14:57 to 15:09 is 12 minutes, and the hours part is left out when it is zero.
        QTest::newRow("checked in under an hour")
            << checkedInAt(QTime(14, 57)) << State::CheckedIn
            << u"Vorlane\nChecked in since 14:57 · 12 min so far"_s << u"Check Out"_s << true;
        DayGlance::Facts facts = signedIn();
        facts.lastTapToday = AttendanceLocalState::LastTap{u"time_out"_s, QDateTime(day, QTime(14, 2))};
        QTest::newRow("checked out") << facts << State::NotCheckedIn << u"Vorlane\nChecked out at 14:02"_s
                                     << u"Check In"_s << true;
        facts = checkedInAt(QTime(8, 57));
        facts.waiting = 2;
        QTest::newRow("records waiting")
            << facts << State::Waiting
            << u"Vorlane\nChecked in since 08:57 · 6 h 12 min so far\n2 attendance records waiting to be sent"_s
            << u"Check Out"_s << true;
        facts = checkedInAt(QTime(13, 30));
        // The last tap is at 13:30, but the tooltip counts from checkedInSince at 08:57, so the
        // duration runs from the first check-in of the stretch.
        facts.checkedInSince = QDateTime(day, QTime(8, 57));
        QTest::newRow("checked in twice: since the first")
            << facts << State::CheckedIn << u"Vorlane\nChecked in since 08:57 · 6 h 12 min so far"_s
            << u"Check Out"_s << true;
        facts = signedIn();
        // A single waiting record uses the singular "record" and adds its line even when the
        // employee is not checked in.
        facts.waiting = 1;
        QTest::newRow("one record waiting")
            << facts << State::Waiting
            << u"Vorlane\nNot checked in today\n1 attendance record waiting to be sent"_s << u"Check In"_s
            << true;

        facts = checkedInAt(QTime(8, 57));
        // Locking keeps the state and tooltip as they were but disables the tap and marks its
        // label.
        facts.unlocked = false;
        QTest::newRow("locked") << facts << State::CheckedIn
                                << u"Vorlane\nChecked in since 08:57 · 6 h 12 min so far"_s
                                << u"Check Out (locked)"_s << false;
        // A default Facts with only the time set stands for nobody signed in, which both changes
        // the tooltip and disables the tap.
        facts = DayGlance::Facts{};
        facts.now = QDateTime(day, QTime(15, 9));
        QTest::newRow("not signed in") << facts << State::NotCheckedIn << u"Vorlane\nNot signed in"_s
                                       << u"Check In (not signed in)"_s << false;
        facts = checkedInAt(QTime(15, 9));
        // While a check-in is running at 15:09 the duration is 0 min, and the tap is disabled and
        // labelled as in progress.
        facts.buttons = AttendanceButtonState::checkedInTooRecent;
        facts.running = Workday::Running::CheckIn;
        QTest::newRow("checking in") << facts << State::CheckedIn
                                     << u"Vorlane\nChecked in since 15:09 · 0 min so far"_s
                                     << u"Checking In..."_s << false;
        facts = signedIn();
        // A pending lock disables check-in even though the employee is signed in and unlocked.
        facts.lockPending = true;
        QTest::newRow("checked out, the lock on its way")
            << facts << State::NotCheckedIn << u"Vorlane\nNot checked in today"_s << u"Check In (locking)"_s
            << false;
    }

    void glance()
    {
        QFETCH(DayGlance::Facts, facts);
        QFETCH(DayGlance::State, state);
        QFETCH(QString, toolTip);
        QFETCH(QString, tapLabel);
        QFETCH(bool, tapEnabled);
        const DayGlance glance = DayGlance::of(facts);
        QCOMPARE(glance.state, state);
        QCOMPARE(glance.toolTip, toolTip);
        QCOMPARE(glance.tapLabel, tapLabel);
        QCOMPARE(glance.tapEnabled, tapEnabled);
        // offersSync has no column of its own: it must follow the waiting count, true for any
        // count above zero.
        QCOMPARE(glance.offersSync, facts.waiting > 0);
    }
};

QTEST_GUILESS_MAIN(TestDayGlance)
#include "tst_dayglance.moc"
