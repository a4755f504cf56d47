/*
 * Tests the state object behind the annual leave dialog against a fixture server and a manual
 * clock. It covers the earliest start and the picker bounds, how a new first day affects the last,
 * how the typed number compares with the picked range, the checks made before a request goes out,
 * and what happens to a request whose state object is destroyed while it is pending. Each test
 * gets a fresh fixture, clock and state from init. Requests go through submitRequest, which is
 * either awaited directly or started as a background task, and the fixture's recorded requests and
 * injected faults show what was sent and how it was answered.
 */
#include "awaittask.h"
#include "diagnosticscapture.h"
#include "leave/annualleaverequeststate.h"
#include "leavetesting.h"
#include "manualclock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Saturday 14 June 2025, mid-morning: the earliest start is Tuesday 17 June.
const QDateTime now(QDate(2025, 6, 14), QTime(10, 30));
const QDate earliest(2025, 6, 17);
} // namespace

// The leave dialog's logic: the three-day rule, the day count, the typed number, the checks
// before a request and what becomes of one whose dialog has gone.
class TestLeaveRequestState : public QObject
{
    Q_OBJECT

private slots:
    // The fixture server is started once for the whole run, and its output becomes the failure
    // message if it does not come up.
    void initTestCase() { QVERIFY2(m_env.start(), qPrintable(m_env.server.output())); }
    void init()
    {
        m_env.reset();
        // The clock is built before the state, because the state's dates already follow the
        // clock's 14 June.
        m_clock = std::make_unique<ManualClock>(now);
        m_state = std::make_unique<AnnualLeaveRequestState>(m_env.services->app());
    }
    void cleanup()
    {
        // The state is destroyed first and the background tasks are drained, so the clock is still
        // in place while any request started by the test finishes.
        m_state.reset();
        QTRY_COMPARE(m_env.services->background.count(), 0);
        m_clock.reset();
    }

    void pickersOpenOnTheEarliestStart();
    void laterFirstDayClearsTheLastDay();
    void typedNumberAgainstTheRange_data();
    void typedNumberAgainstTheRange();
    void checksBeforeSending_data();
    void checksBeforeSending();
    void firstDayThatFellBehindIsRefused();
    void requestSentWithTheTrimmedReason();
    void outcomeAfterTheDialogClosedIsOnlyPrinted();

private:
    // Picks the first day and then the last, in that order, because picking a first day later than
    // the last one clears the last.
    void pick(QDate from, QDate to)
    {
        m_state->fromDatePicked(from.startOfDay());
        m_state->toDatePicked(to.startOfDay());
    }

    LeaveFixture m_env;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AnnualLeaveRequestState> m_state;
};

// Trace: 14 June plus three days gives 17 June, which is both the lower bound and the starting day
// of the two pickers.
void TestLeaveRequestState::pickersOpenOnTheEarliestStart()
{
    QCOMPARE(m_state->minimumStartDate(), earliest);
    QCOMPARE(
        m_state->informationText(),
        u"Leave requests need 3 days advance notice for approval processing. Earliest start date: 17/6/2025"_s);
    DatePickerRequest from = m_state->fromDateRequest();
    QCOMPARE(from.initialDate, earliest.startOfDay());
    QCOMPARE(from.firstDate, earliest.startOfDay());
    // A year on, to the second, time of day kept.
    QCOMPARE(from.lastDate, now.addSecs(31'536'000));
    QCOMPARE(from.title, u"Select From Date"_s);
    DatePickerRequest to = m_state->toDateRequest();
    QCOMPARE(to.initialDate, earliest.startOfDay());
    QCOMPARE(to.title, u"Select To Date"_s);

    // Once a first day is picked, the from-picker opens on it but keeps 17 June as its bound, and
    // the to-picker can no longer go below it.
    m_state->fromDatePicked(QDate(2025, 6, 20).startOfDay());
    from = m_state->fromDateRequest();
    QCOMPARE(from.initialDate, QDate(2025, 6, 20).startOfDay());
    QCOMPARE(from.firstDate, earliest.startOfDay());
    to = m_state->toDateRequest();
    QCOMPARE(to.initialDate, QDate(2025, 6, 20).startOfDay());
    QCOMPARE(to.firstDate, QDate(2025, 6, 20).startOfDay());
    m_state->toDatePicked(QDate(2025, 6, 24).startOfDay());
    QCOMPARE(m_state->toDateRequest().initialDate, QDate(2025, 6, 24).startOfDay());
    // From 20 to 24 June, both ends counted: 20, 21, 22, 23 and 24 make 5 days.
    QCOMPARE(m_state->calculateLeaveDays(), 5);
}

void TestLeaveRequestState::laterFirstDayClearsTheLastDay()
{
    pick(QDate(2025, 6, 20), QDate(2025, 6, 22));
    // A first day equal to the last one keeps the range, which now counts 1 day, from 22 to 22
    // June.
    m_state->fromDatePicked(QDate(2025, 6, 22).startOfDay()); // the same day stays
    QCOMPARE(m_state->toDate(), QDate(2025, 6, 22));
    QCOMPARE(m_state->calculateLeaveDays(), 1);
    m_state->fromDatePicked(QDate(2025, 6, 23).startOfDay());
    // Only a first day strictly after the last one empties toDate, and with no last day the count
    // is 0.
    QVERIFY(!m_state->toDate());
    QCOMPARE(m_state->calculateLeaveDays(), 0);
}

// The range is 30 June to 2 July, which is 3 days. A typed value that reads as 3, even with blanks
// and a plus sign, shows the cheerful text. Any other readable number warns, and the warning
// echoes the text exactly as typed, blanks and leading zero included. Zero, non-numbers and empty
// text raise no warning here, because those belong to the field checks.
void TestLeaveRequestState::typedNumberAgainstTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("bothDates");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("rangeText");
    const QString fine = u"🎉 3 awesome days off!"_s;
    QTest::newRow("match") << u"3"_s << true << false << fine;
    QTest::newRow("match within blanks") << u" +3 "_s << true << false << fine;
    QTest::newRow("more") << u"4"_s << true << true << u"Oops! 3 days selected but you entered 4"_s;
    QTest::newRow("typed as typed") << u" 02"_s << true << true
                                    << u"Oops! 3 days selected but you entered  02"_s;
    QTest::newRow("zero") << u"0"_s << true << false << fine;
    QTest::newRow("not a number") << u"three"_s << true << false << fine;
    QTest::newRow("empty") << QString() << true << false << fine;
    QTest::newRow("one date only") << u"4"_s << false << false << QString();
}

void TestLeaveRequestState::typedNumberAgainstTheRange()
{
    QFETCH(QString, typed);
    QFETCH(bool, bothDates);
    QFETCH(bool, warning);
    QFETCH(QString, rangeText);
    // The spy is attached before the picks, so each pick counts as one change on top of the one
    // from setDaysText.
    QSignalSpy changed(m_state.get(), &AnnualLeaveRequestState::changed);
    m_state->fromDatePicked(QDate(2025, 6, 30).startOfDay());
    if (bothDates)
        m_state->toDatePicked(QDate(2025, 7, 2).startOfDay());
    m_state->setDaysText(typed);
    // Every change of the number redraws: the range box follows it at once.
    QCOMPARE(changed.size(), bothDates ? 3 : 2);
    QCOMPARE(m_state->shouldShowValidationWarning(), warning);
    if (bothDates)
        QCOMPARE(m_state->rangeText(), rangeText);
}

void TestLeaveRequestState::checksBeforeSending_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("daysError");
    QTest::addColumn<QString>("reasonError");
    QTest::addColumn<QString>("notice");
    const QString reason = u"My sister's wedding in Lyon"_s;
    // Each row breaks one check. Field messages come back through daysError and reasonError, while
    // date and range problems come as a single noticeRequested message.
    QTest::newRow("zero days") << u"0"_s << reason << earliest << earliest << u"We need a positive number!"_s
                               << QString() << QString();
    QTest::newRow("nine-character reason")
        << u"1"_s << u"Honeymoon"_s << earliest << earliest << QString()
        << u"Give us at least 10 characters of your vacation dreams!"_s << QString();
    // With both fields empty and no dates at all, only the two field messages appear, and no date
    // notice is raised alongside them.
    QTest::newRow("both fields before any date")
        << QString() << QString() << QDate() << QDate() << u"Don't forget to tell us how long!"_s
        << u"We need to know why you're escaping!"_s << QString();
    QTest::newRow("no last day") << u"1"_s << reason << earliest << QDate() << QString() << QString()
                                 << u"Please select both from and to dates"_s;
    // A number of 2 against a single-day range of 17 to 17 June is refused, and the notice keeps
    // its wording of "1 days".
    QTest::newRow("number and range differ")
        << u"2"_s << reason << earliest << earliest << QString() << QString()
        << u"Number of leaves (2) does not match selected date range (1 days). Please adjust either the "
           u"number or "
           u"the dates."_s;
}

void TestLeaveRequestState::checksBeforeSending()
{
    QFETCH(QString, days);
    QFETCH(QString, reason);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, daysError);
    QFETCH(QString, reasonError);
    QFETCH(QString, notice);
    m_state->setDaysText(days);
    m_state->setDescription(reason);
    if (from.isValid())
        m_state->fromDatePicked(from.startOfDay());
    if (to.isValid())
        m_state->toDatePicked(to.startOfDay());
    // The spy is attached after the setup, so it counts only what submitRequest itself reports.
    QSignalSpy notices(m_state.get(), &AnnualLeaveRequestState::noticeRequested);
    await(m_state->submitRequest());
    QCOMPARE(m_state->daysError(), daysError);
    QCOMPARE(m_state->reasonError(), reasonError);
    QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(notices[0][0].toString(), notice);
    // A refused attempt leaves the state idle and records nothing at the server.
    QVERIFY(!m_state->isSubmitting());
    QVERIFY(m_env.leaveRequests().isEmpty());

    // The field messages stay while typing and go at the next attempt that passes them.
    m_state->setDaysText(u"1"_s);
    m_state->setDescription(u"A long weekend by the sea"_s);
    QCOMPARE(m_state->daysError(), daysError);
    m_state->fromDatePicked(earliest.startOfDay());
    m_state->toDatePicked(earliest.startOfDay());
    // The insert path is set to answer 201 with an empty object, so this attempt passes every
    // check and is recorded.
    m_env.server.setFault(LeaveFixture::insertPath, {{"status", 201}, {"body", "{}"}});
    await(m_state->submitRequest());
    QCOMPARE(m_state->daysError(), QString());
    QCOMPARE(m_state->reasonError(), QString());
    QCOMPARE(m_env.leaveRequests().size(), 1);
}

void TestLeaveRequestState::firstDayThatFellBehindIsRefused()
{
    // Picked on the 14th; by the next morning the 17th is too soon.
    pick(earliest, earliest);
    m_state->setDaysText(u"1"_s);
    m_state->setDescription(u"Dentist and a quiet day"_s);
    // The clock moves one day on after the dates were picked, so the earliest start becomes 15
    // plus 3, which is 18 June.
    m_clock->set(now.addDays(1));
    QSignalSpy notices(m_state.get(), &AnnualLeaveRequestState::noticeRequested);
    await(m_state->submitRequest());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toString(),
             u"Leave must start at least 3 days from today (18/6/2025) for approval processing."_s);
    QVERIFY(m_env.leaveRequests().isEmpty());
    // The from-picker's lower bound is recomputed from the moved clock as well.
    QCOMPARE(m_state->fromDateRequest().firstDate, QDate(2025, 6, 18).startOfDay());
}

void TestLeaveRequestState::requestSentWithTheTrimmedReason()
{
    // 17 to 19 June is 3 days, which matches the typed " 3" once the blank is ignored.
    pick(earliest, QDate(2025, 6, 19));
    m_state->setDaysText(u" 3"_s);
    m_state->setDescription(u"  Family visit abroad \n"_s);
    QSignalSpy accepted(m_state.get(), &AnnualLeaveRequestState::requestAccepted);
    QSignalSpy notices(m_state.get(), &AnnualLeaveRequestState::noticeRequested);
    // A 100 ms delay keeps the request pending long enough for isSubmitting to be seen as true.
    m_env.server.setFault(LeaveFixture::insertPath, {{"delay_ms", 100}});
    // Started as a background task rather than awaited, so the test can look at the state while
    // the request is pending.
    m_env.services->background.start(u"test"_s, m_state->submitRequest());
    QVERIFY(m_state->isSubmitting());
    QTRY_COMPARE(accepted.size(), 1);
    QVERIFY(!m_state->isSubmitting());
    QCOMPARE(accepted[0][0].toString(), u"Leave request submitted successfully"_s);
    // The body carries the employee fields from the fixture, both dates in ISO form, the count as
    // a JSON number, and the description with its blanks and newline trimmed.
    QCOMPARE(m_env.leaveRequests()[0][u"body"].toString(),
             uR"({"employee_id":"2001","first_name":"Carol","last_name":"Chen","from_date":"2025-06-17",)"
             uR"("to_date":"2025-06-19","no_of_leaves":3,"description":"Family visit abroad"})"_s);

    // A refusal of the server comes back as a notice with its own message.
    m_env.server.setFault(LeaveFixture::insertPath, {{"status", 503}, {"body", "{}"}});
    await(m_state->submitRequest());
    // The notice spy has been live since before the first request, so this single entry is the 503
    // notice, and no second acceptance arrives.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toString(), u"Server error occurred."_s);
    QCOMPARE(accepted.size(), 1);
}

void TestLeaveRequestState::outcomeAfterTheDialogClosedIsOnlyPrinted()
{
    pick(earliest, earliest);
    m_state->setDaysText(u"1"_s);
    m_state->setDescription(u"Moving to a new flat"_s);
    // A 500 answer that carries a message, delayed 150 ms, so the state can be destroyed before
    // the answer comes back.
    m_env.server.setFault(
        LeaveFixture::insertPath,
        {{"status", 500}, {"delay_ms", 150}, {"body", R"({"message":"Database is down"})"}});
    DiagnosticsCapture diagnostics;
    m_env.services->background.start(u"test"_s, m_state->submitRequest());
    // Waiting until the server has recorded the request makes sure it is already out when the
    // state goes.
    QTRY_COMPARE(m_env.leaveRequests().size(), 1);
    m_state.reset(); // the dialog is closed while the request is out
    // The outcome still reaches the diagnostics, with the server's own message, even though there
    // is no state left to emit a signal.
    const QString line = u"Leave request finished after its dialog closed: not accepted: Database is down"_s;
    QTRY_VERIFY(diagnostics.has(line));
    QTRY_COMPARE(m_env.services->background.count(), 0);
    // Not sent again.
    QCOMPARE(m_env.leaveRequests().size(), 1);
}

// Runs without a GUI application, but with an event loop for the QTRY waits, the signals and the
// background tasks.
QTEST_GUILESS_MAIN(TestLeaveRequestState)
#include "tst_leaverequeststate.moc"
