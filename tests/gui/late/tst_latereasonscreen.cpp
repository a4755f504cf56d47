/*
 * Drives a late check-in end to end through real widgets, against a dev server that plays both the
 * attendance backend and the AI service. Each test gets a fresh manual clock, services and
 * navigator window. The clock starts before the 09:00 shift and only moves past it inside
 * openCalendarAndTapLate, so the calendar page loads before the check-in counts as late. Tests
 * then type reasons, submit, and read the server's recorded requests through markRequests to see
 * what reached the attendance endpoint. Teardown runs in a fixed order: the window is destroyed
 * first, then background work is waited out, and only then are the services and clock released.
 */
#include "attendance/attendancekeys.h"
#include "calendar/calendarpagestate.h"
#include "devserver.h"
#include "fitsacross.h"
#include "gui/calendar/calendarpage.h"
#include "gui/late/latereasonscreen.h"
#include "gui/shell/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "manualclock.h"
#include "navigatorwindow.h"
#include "screenshots.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "testtheme.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Must match the seeded employee and the employee_id in the expected mark request body.
const QString employee = u"1001"_s;
// The same value goes to the server at start and into the app's environment, so the app's AI
// requests carry the key that server was started with.
const QString aiKey = u"sk-test-7d20"_s;
const QDate day(2025, 3, 4);
} // namespace

// A late check-in from the calendar page through the late reason screen's real widgets.
class LateReasonScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: starts the server with the AI key and seeds the single employee whose 09:00 shift
    // the lateness is measured against.
    void initTestCase();
    void init();
    void cleanup();

    void lateCheckInThroughTheScreen();
    void closingTheWindowOnTheScreenSendsNothingAndKeepsTheTap();
    void fitsTheNarrowestWindow();

private:
    // Searches every descendant of the current window by object name; it returns null when nothing
    // matches, and callers dereference the result directly.
    template <typename T> T *find(const QString &name) { return m_window->findChild<T *>(name); }
    // Tells which screen the navigator has on top by its object name, e.g. "lateReasonScreen" or
    // "calendarPage".
    QString currentScreen() const { return m_navigator->currentScreen()->objectName(); }
    void openCalendarAndTapLate();
    void typeReason(const QString &text);
    void save(const QString &name) { QVERIFY(saveScreenshot(*m_window, name)); }
    // Filters the server's request log to attendance marks, in the order they arrived; the AI
    // service calls are left out.
    QJsonArray markRequests();

    DevServer m_server;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<TestServices> m_env;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
};

void LateReasonScreenTest::initTestCase()
{
    applyTestTheme();
    // As the app: a closed window does not end the process by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // On failure the server's own output becomes the test message.
    QVERIFY2(m_server.start({u"--ai-key"_s, aiKey}), qPrintable(m_server.output()));
    QVERIFY(m_server.seedEmployees({QJsonObject{{"employee_id", employee},
                                                {"username", "alice"},
                                                {"password", "alice123"},
                                                {"firstname", "Alice"},
                                                {"lastname", "Moreau"},
                                                {"shift_start", "09:00:00"}}}));
}

void LateReasonScreenTest::init()
{
    // Clears recorded requests and faults from the previous test, so counts such as
    // markRequests().size() start from zero.
    m_server.reset();
    // 08:55 is five minutes before the shift, so the calendar page loads in a state where checking
    // in would not be late.
    m_clock = std::make_unique<ManualClock>(QDateTime(day, QTime(8, 55)));
    QProcessEnvironment ai;
    // Points the AI service at the dev server, so faults set on "/v1/messages" there shape the
    // validation the screen waits for.
    ai.insert(AppConfig::environmentName(AppConfig::aiServiceUrlKey), m_server.baseUrl());
    ai.insert(AppConfig::environmentName(AppConfig::aiServiceKeyKey), aiKey);
    m_env = std::make_unique<TestServices>(m_server.baseUrl(), ai);
    SettingsStore &settings = *m_env->settings;
    // Stores the employee as signed in, matching the seeded record and the id expected in the
    // request body.
    settings.writeString(SettingsKeys::employeeId, employee);
    settings.writeString(SettingsKeys::username, u"alice"_s);
    settings.writeString(SettingsKeys::firstName, u"Alice"_s);
    settings.writeString(SettingsKeys::lastName, u"Moreau"_s);
    m_navigator = showNavigatorWindow(m_window, m_env->app(), {1100, 760});
    // The focus checks below, such as QApplication::focusWidget(), only hold once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void LateReasonScreenTest::cleanup()
{
    // The window goes before the services so no widget outlives what it uses; background tasks it
    // left running get up to 10 s to finish.
    m_window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(m_env->background.count() == 0, 10000);
    m_env.reset();
    m_clock.reset();
}

void LateReasonScreenTest::openCalendarAndTapLate()
{
    m_navigator->openCalendarPage();
    // Waits until the page exists and has finished loading, so its check-in button reflects the
    // day's state.
    QTRY_VERIFY(find<CalendarPage>(u"calendarPage"_s) &&
                !find<CalendarPage>(u"calendarPage"_s)->state().isLoading());
    // 09:08 against the 09:00 shift gives the "8 minutes late" in the pill and the "Late by 8
    // min." in the request body.
    m_clock->set(QDateTime(day, QTime(9, 8)));
    auto *checkIn = find<QPushButton>(u"checkInButton"_s);
    QTRY_VERIFY(checkIn->isEnabled());
    QTest::mouseClick(checkIn, Qt::LeftButton);
    QTRY_COMPARE(currentScreen(), u"lateReasonScreen"_s);
    // Waits for the entrance animation to stop, so geometry, focus and screenshots see the settled
    // screen.
    QTRY_COMPARE(find<QAbstractAnimation>(u"lateEntrance"_s)->state(), QAbstractAnimation::Stopped);
}

void LateReasonScreenTest::typeReason(const QString &text)
{
    auto *field = find<QPlainTextEdit>(u"reasonField"_s);
    // Clearing with select-all and Delete goes through the keyboard, so the counter and the
    // error's hiding react as they would for a user.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

QJsonArray LateReasonScreenTest::markRequests()
{
    QJsonArray found;
    for (const QJsonValue &request : m_server.requests())
        if (request[u"path"].toString() == u"/api/mark_attendance.php")
            found.append(request);
    return found;
}

void LateReasonScreenTest::lateCheckInThroughTheScreen()
{
    openCalendarAndTapLate();
    auto *field = find<QPlainTextEdit>(u"reasonField"_s);
    auto *submit = find<QPushButton>(u"submitReasonButton"_s);
    auto *error = find<QLabel>(u"reasonError"_s);
    // 8 minutes = 09:08 − 09:00; the scheduled time is shown in 12-hour form.
    QCOMPARE(find<QLabel>(u"latenessPill"_s)->text(), u"8 minutes late  •  Scheduled: 09:00 AM"_s);
    QCOMPARE(find<QLabel>(u"lateTitle"_s)->text(), u"You're Running Late!"_s);
    QCOMPARE(find<QLabel>(u"reasonCounter"_s)->text(), u"0/255"_s);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->accessibleName(), u"Reason for being late"_s);
    QCOMPARE(submit->accessibleName(), u"Submit & Check In"_s);
    QVERIFY(!error->isVisible());
    save(u"late-reason-empty.png"_s);

    // Back and Escape leave the screen as it is.
    QTest::keyClick(field, Qt::Key_Escape);
    // Escape, the Back key and the mouse back button go to the screen itself, not just the field.
    QTest::keyClick(m_navigator->currentScreen(), Qt::Key_Escape);
    QTest::keyClick(m_navigator->currentScreen(), Qt::Key_Back);
    QTest::mouseClick(m_navigator->currentScreen(), Qt::BackButton);
    QCOMPARE(currentScreen(), u"lateReasonScreen"_s);
    QCOMPARE(field->toPlainText(), QString());
    QVERIFY(!error->isVisible());

    // A local rule.
    typeReason(u"zzzz zzzz zzzz"_s);
    // "zzzz zzzz zzzz" is 14 characters, hence 14/255.
    QCOMPARE(find<QLabel>(u"reasonCounter"_s)->text(), u"14/255"_s);
    QTest::mouseClick(submit, Qt::LeftButton);
    QTRY_VERIFY(error->isVisible());
    QCOMPARE(error->text(), u"Please write a meaningful reason."_s);
    // The error is kept as plain text, so its content is never read as markup.
    QCOMPARE(error->textFormat(), Qt::PlainText);
    save(u"late-reason-rule-message.png"_s);
    // Any edit hides the error at once, with no new submit.
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(!error->isVisible());

    // The AI service refuses a vague one.
    typeReason(u"I was busy with some stuff"_s);
    QTest::mouseClick(submit, Qt::LeftButton);
    // This refusal text comes back from the AI service; the field stays editable and no attendance
    // mark is sent.
    QTRY_COMPARE(error->text(), u"The reason is vague; name the specific cause."_s);
    QVERIFY(error->isVisible());
    QVERIFY(field->isEnabled());
    QVERIFY(markRequests().isEmpty());

    // A good one: validating while the service thinks, then the check-in and back to the page.
    m_server.setFault(u"/v1/messages"_s, {{"delay_ms", 400}});
    typeReason(u"Car broke down on the highway"_s);
    QTest::mouseClick(submit, Qt::LeftButton);
    QTRY_VERIFY(find<QWidget>(u"submitReasonSpinner"_s)->isVisible());
    QVERIFY(!submit->isEnabled());
    QVERIFY(!field->isEnabled());
    QVERIFY(find<QLabel>(u"submitReasonValidating"_s)->isVisible());
    save(u"late-reason-validating.png"_s);
    QTRY_COMPARE(currentScreen(), u"calendarPage"_s);
    // The late screen has been popped, leaving only the calendar page on the stack.
    QCOMPARE(m_navigator->count(), 1);
    const QJsonArray marks = markRequests();
    QCOMPARE(marks.size(), 1);
    // Form-encoded body: spaces become %20 and the colon %3A, and the lateness comes before the
    // typed reason.
    QCOMPARE(
        marks[0][u"body"].toString(),
        u"employee_id=1001&type=time_in&description=Late%20by%208%20min.%20Reason%3A%20Car%20broke%20down%20on%20the%20highway"_s);
    auto *checkIn = find<QPushButton>(u"checkInButton"_s);
    QTRY_COMPARE(checkIn->text(), u"Checked In ✓"_s);
    QVERIFY(!checkIn->isEnabled());
    QTRY_VERIFY(find<QPushButton>(u"checkOutButton"_s)->isEnabled());
}

void LateReasonScreenTest::closingTheWindowOnTheScreenSendsNothingAndKeepsTheTap()
{
    openCalendarAndTapLate();
    // Closing the window does not quit the app, because initTestCase turned off
    // quit-on-last-window-closed.
    m_window->close();
    // Whoever waited for the screen is done: closing the app need not wait for it.
    QTRY_COMPARE(m_env->background.count(), 0);
    QVERIFY(markRequests().isEmpty());
    // The tap itself is stored as the day's last attendance type even though nothing was sent.
    QCOMPARE(m_env->settings->readString(SettingsKeys::attStateLastType(employee, day)), u"time_in"_s);

    // Started again the same day, the tap is remembered as any tap is: no second check-in.
    m_window->show();
    m_navigator->openCalendarPage();
    // The new page: the one left under the screen goes a moment later.
    auto *page = qobject_cast<CalendarPage *>(m_navigator->currentScreen());
    QTRY_VERIFY(!page->state().isLoading());
    auto *checkIn = page->findChild<QPushButton *>(u"checkInButton"_s);
    QTRY_COMPARE(checkIn->text(), u"Checked In ✓"_s);
    QVERIFY(!checkIn->isEnabled());
}

void LateReasonScreenTest::fitsTheNarrowestWindow()
{
    // The window is resized before the screen opens, so the screen first lays out already narrow.
    m_window->resize(480, 600);
    openCalendarAndTapLate();
    auto *scroll = find<QScrollArea>(u"lateReasonScroll"_s);
    auto *field = find<QPlainTextEdit>(u"reasonField"_s);
    // The narrowest window the app allows, and narrower still.
    for (const int width : {480, 400}) {
        m_window->resize(width, 600);
        // Waits until the scroll area spans the new width, which shows the layout has caught up
        // with the resize.
        QTRY_COMPARE(scroll->width(), width);
        QApplication::processEvents();
        // On failure the message gives the width and every overflow found.
        QVERIFY2(horizontalOverflow(*scroll).isEmpty(),
                 qPrintable(u"%1 wide: "_s.arg(width) + horizontalOverflow(*scroll)));
        // The field taking the focus moves nothing sideways.
        find<QPushButton>(u"submitReasonButton"_s)->setFocus();
        field->setFocus();
        QApplication::processEvents();
        QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
    }
    save(u"late-reason-narrow.png"_s);
}

QTEST_MAIN(LateReasonScreenTest)
#include "tst_latereasonscreen.moc"
