/*
 * Drives the calendar page through its real widgets against a local reference server held by
 * GuiFixture, checking widget text, accessible names, layout geometry and drawn pixels, and saving
 * screenshots along the way. initTestCase starts the server once and seeds seven employees; init
 * opens a fresh window before every test with the clock at 08:55 on a fixed Tuesday, and cleanup
 * closes it. Tests either sign in through the login screen or store an employee locally and open
 * the calendar directly. Connectivity is switched through the fixture's environment to exercise
 * the offline queue, and markTimestamps reads back from the server's request log what check-ins
 * and check-outs arrived.
 */
#include "attendance/attendancekeys.h"
#include "attendance/networkawareattendancemanager.h"
#include "awaittask.h"
#include "calendar/calendarpagestate.h"
#include "calendar/dayfacts.h"
#include "calendar/monthgrid.h"
#include "calendar/todaycache.h"
#include "fitsacross.h"
#include "gui/calendar/calendarpage.h"
#include "gui/calendar/colorlegend.h"
#include "gui/calendar/monthgridwidget.h"
#include "gui/identity/cuteavatardialog.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/elidedtoolbutton.h"
#include "gui/widgets/messagebar.h"
#include "guifixture.h"
#include "navigatorwindow.h"
#include "signin/signinkeys.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Employee signed in through the login form in the first test and reused for the demo month; the
// other tests take ids 1002 to 1007.
const QString employee = u"1001"_s;
// Tuesday 4 March 2025; with init's 08:55 it yields the expected timestamp
// 2025-03-04T08:55:00.000, and day.addDays(-1) is the Monday named in the forgotten check-out
// text.
const QDate day(2025, 3, 4);
} // namespace

// The calendar page through its real widgets, against the reference server.
class CalendarPageTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once, then init, one test slot and cleanup for each test below, in
    // the order they are declared.
    void initTestCase();
    void init();
    void cleanup();

    void signInCheckInOfflineSyncAndCheckOut();
    void narrowAndWideLayouts();
    void everyWidthFitsWithoutScrollingSideways();
    void detailsAsDrawn();
    void bannerPillAndOverlays();
    void theFirstFrameShowsTheDayKeptEarlierToday();
    void logoutFromTheMenuShowsTheLockScreen();
    void demoMonthWithEveryKindOfDay();
    void failedLoadsSaySoAndKeepWhatWasShown();
    void anOfflineTapWaitsInBothListsUntilSent();
    void aForgottenCheckOutIsToldUntilDismissed();

private:
    // qobject_cast yields null while another screen is current, so waits check page() before
    // touching its state.
    CalendarPage *page() { return qobject_cast<CalendarPage *>(m_gui.navigator->currentScreen()); }
    // Puts the calendar on screen as if already signed in, skipping the login form and identity
    // dialog, and returns once loading has finished.
    void openCalendarAsSignedIn(const QString &id);
    // A failed QVERIFY here returns from this helper only; the failure is recorded and the calling
    // test carries on.
    void save(const QString &name) { QVERIFY(m_gui.save(name)); }
    // Timestamps of every request that reached mark_attendance.php, in the order the server logged
    // them.
    QStringList markTimestamps();

    // Owns the server, window, navigator, clock and services used by every test.
    GuiFixture m_gui;
};

void CalendarPageTest::initTestCase()
{
    // On failure the server's own output is printed, so a start-up error shows in the test log.
    QVERIFY2(m_gui.startServer(), qPrintable(m_gui.server.output()));
    // One employee per test, so no test meets another's taps on the server.
    for (const QString &id : {employee, u"1002"_s, u"1003"_s, u"1004"_s, u"1005"_s, u"1006"_s, u"1007"_s})
        QVERIFY(m_gui.server.seedEmployees({QJsonObject{{"employee_id", id},
                                                        {"username", QString(u"alice"_s + id)},
                                                        {"password", "alice123"},
                                                        {"firstname", "Alice"},
                                                        {"lastname", "Moreau"},
                                                        {"email", "alice@example.test"}}}));
}

void CalendarPageTest::init()
{
    // The window is 1100 wide, which the layout tests treat as wide; the callback adjusts service
    // timings before the app runs, and the 50 ms lockAfterCheckOut lets the lock screen in the
    // first test arrive well inside QTRY's default five-second wait.
    QVERIFY(m_gui.open(QDateTime(day, QTime(8, 55)), {1100, 760}, [](TestServices &services) {
        services.timings.identityAnswer = 60s;
        services.timings.lockAfterCheckOut = 50ms;
    }));
}

void CalendarPageTest::cleanup()
{
    m_gui.close();
}

void CalendarPageTest::openCalendarAsSignedIn(const QString &id)
{
    // Writes the employee's id and names into local storage, the state a completed sign-in would
    // leave.
    m_gui.storeEmployee(id, u"alice"_s, u"Alice"_s, u"Moreau"_s);
    m_gui.navigator->openCalendarPage();
    // QTRY polls, processing events, until the page exists and has finished loading, or fails
    // after its timeout.
    QTRY_VERIFY(page() && !page()->state().isLoading());
}

// For each mark request it takes the form body after "timestamp=", cuts at the next '&' and
// percent-decodes it: "type=time_in&timestamp=2025-03-04T08%3A55%3A00.000" gives
// "2025-03-04T08:55:00.000". No mark requests give an empty list.
QStringList CalendarPageTest::markTimestamps()
{
    QStringList stamps;
    // The log holds every request since the server started or was last reset, so only the
    // employee's own taps are expected here.
    for (const QJsonValue &request : m_gui.server.requests())
        if (request[u"path"].toString() == u"/api/mark_attendance.php")
            stamps.append(QUrl::fromPercentEncoding(
                request[u"body"].toString().section(u"timestamp="_s, 1).section(u'&', 0, 0).toUtf8()));
    return stamps;
}

// The full path from the login form: password alice123 matches what initTestCase seeded for 1001.
void CalendarPageTest::signInCheckInOfflineSyncAndCheckOut()
{
    m_gui.navigator->openLoginPage();
    QTRY_VERIFY(m_gui.find<QLineEdit>(u"employeeIdField"_s));
    QTest::keyClicks(m_gui.find<QLineEdit>(u"employeeIdField"_s), employee);
    QTest::keyClicks(m_gui.find<QLineEdit>(u"passwordField"_s), u"alice123"_s);
    QTest::mouseClick(m_gui.find<QPushButton>(u"loginButton"_s), Qt::LeftButton);
    // The identity question appears after a successful login; answering yes leads to the calendar.
    QTRY_VERIFY(m_gui.find<CuteAvatarDialog>(u"identityDialog"_s));
    QTest::mouseClick(m_gui.find<QPushButton>(u"identityYesButton"_s), Qt::LeftButton);
    QTRY_VERIFY(page() && !page()->state().isLoading());
    QCOMPARE(m_gui.find<QToolButton>(u"nameChip"_s)->text(), u"Alice Moreau"_s);

    // The server unreachable: the tap waits in the local table.
    m_gui.env->connectivity.setKind(ConnectionKind::None);
    auto *checkIn = m_gui.find<QPushButton>(u"checkInButton"_s);
    QVERIFY(checkIn->isEnabled());
    QCOMPARE(checkIn->text(), u"Check In"_s);
    QTest::mouseClick(checkIn, Qt::LeftButton);
    // The button turns to checked in straight after the tap, although nothing reached the server.
    QTRY_COMPARE(checkIn->text(), u"Checked In ✓"_s);
    QTRY_VERIFY(m_gui.find<QWidget>(u"syncBanner"_s)->isVisible());
    QCOMPARE(m_gui.find<QLabel>(u"syncBannerText"_s)->text(), u"1 attendance record pending sync"_s);
    QCOMPARE(m_gui.find<QLabel>(u"networkPillText"_s)->text(), u"Offline"_s);
    // Proves the offline tap went only to the local table.
    QVERIFY(markTimestamps().isEmpty());

    // Back online: the record arrives with the moment of the tap, and the banner goes.
    m_gui.env->connectivity.setKind(ConnectionKind::Ethernet);
    // The timestamp is the tap's moment, 08:55 from init, not the later moment of sending.
    QTRY_COMPARE(markTimestamps(), QStringList{u"2025-03-04T08:55:00.000"_s});
    QTRY_VERIFY(!m_gui.find<QWidget>(u"syncBanner"_s)->isVisible());
    QTRY_COMPARE(m_gui.find<QLabel>(u"networkPillText"_s)->text(), u"Ethernet"_s);
    // At work: checked in, not yet out.
    QTRY_COMPARE(m_gui.find<QLabel>(u"dayStatus"_s)->text(), u"Present"_s);
    save(u"calendar-checked-in.png"_s);

    // Check-out after the 30 minutes; the lock screen follows.
    m_gui.clock->set(QDateTime(day, QTime(9, 30)));
    auto *checkOut = m_gui.find<QPushButton>(u"checkOutButton"_s);
    // QTRY because enabling follows the moved clock; at 09:30 it is 35 minutes since the 08:55
    // check-in.
    QTRY_VERIFY(checkOut->isEnabled());
    QTest::mouseClick(checkOut, Qt::LeftButton);
    QTRY_COMPARE(m_gui.navigator->currentScreen()->objectName(), u"lockPage"_s);
    // One request for the synced check-in and one for the check-out.
    QCOMPARE(markTimestamps().size(), 2);
}

void CalendarPageTest::narrowAndWideLayouts()
{
    openCalendarAsSignedIn(u"1002"_s);
    // 1100 wide from init gives the wide layout.
    QVERIFY(page()->isWideLayout());
    auto *details = m_gui.find<QWidget>(u"dayDetails"_s);
    auto *table = m_gui.find<QWidget>(u"todayTable"_s);
    // Wide: the today table sits to the right of the details, compared in window coordinates.
    QTRY_VERIFY(table->mapTo(m_gui.window.get(), QPoint()).x() >
                details->mapTo(m_gui.window.get(), QPoint()).x());
    // The table keeps a fixed width in the wide layout.
    QCOMPARE(table->width(), 220);
    save(u"calendar-wide.png"_s);

    // At 560 wide the layout turns narrow and the table moves below the details.
    m_gui.window->resize(560, 900);
    QTRY_VERIFY(!page()->isWideLayout());
    QTRY_VERIFY(table->mapTo(m_gui.window.get(), QPoint()).y() >
                details->mapTo(m_gui.window.get(), QPoint()).y());
    save(u"calendar-narrow.png"_s);
}

void CalendarPageTest::everyWidthFitsWithoutScrollingSideways()
{
    openCalendarAsSignedIn(u"1002"_s);
    auto *scroll = m_gui.find<QScrollArea>(u"calendarScroll"_s);
    // From the narrowest window to a wide screen; 700 high, so the page scrolls down.
    struct Case
    {
        int width;
        bool wide;
    };
    // The switch to wide lies between 700 and 950; 360 is the narrowest window tried.
    const Case cases[] = {{360, false}, {480, false}, {600, false}, {632, false},
                          {700, false}, {950, true},  {1024, true}, {1920, true}};
    for (const Case &row : cases) {
        m_gui.window->resize(row.width, 700);
        QTRY_COMPARE(page()->width(), row.width);
        QTRY_COMPARE(page()->isWideLayout(), row.wide);
        // Lets pending layout requests settle before anything is measured.
        QApplication::processEvents();
        // Empty when nothing inside the scroll area sticks out sideways; otherwise the description
        // is printed with the width.
        const QString overflow = horizontalOverflow(*scroll);
        QVERIFY2(overflow.isEmpty(), qPrintable(u"%1 wide: "_s.arg(row.width) + overflow));
        // The name gives way in the header, never the window; its start stays readable.
        auto *chip = m_gui.find<QToolButton>(u"nameChip"_s);
        // The chip ends inside the page, so the name is shortened rather than the window widened.
        QVERIFY(chip->geometry().right() < page()->width());
        QVERIFY(chip->text().startsWith(u"Ali"_s));
        QCOMPARE(chip->accessibleName(), u"Alice Moreau"_s);
        // The tooltip carries the full name exactly when the shown text is shortened.
        QCOMPARE(chip->text() == u"Alice Moreau"_s, chip->toolTip().isEmpty());
        if (row.width == 360)
            save(u"calendar-narrowest.png"_s);
    }
    // At the last width, 1920, the whole name fits.
    QVERIFY(m_gui.find<QToolButton>(u"nameChip"_s)->text() == u"Alice Moreau"_s);
}

void CalendarPageTest::detailsAsDrawn()
{
    openCalendarAsSignedIn(u"1003"_s);
    // Each weekday's name stands over the middle of its column.
    auto *grid = m_gui.find<MonthGridWidget>(u"monthGrid"_s);
    const QList<QLabel *> names =
        m_gui.find<QWidget>(u"calendarMonthHeader"_s)->findChildren<QLabel *>(u"weekdayName"_s);
    QCOMPARE(names.size(), 7);
    for (int column = 0; column < 7; ++column) {
        // Both centres are mapped to window coordinates; one pixel of difference is allowed for
        // rounding.
        const int nameCentre = names[column]->mapTo(m_gui.window.get(), names[column]->rect().center()).x();
        const int columnCentre =
            grid->mapTo(m_gui.window.get(), grid->cellRect(column).center().toPoint()).x();
        QVERIFY2(
            std::abs(nameCentre - columnCentre) <= 1,
            qPrintable(u"%1: %2 over %3"_s.arg(names[column]->text()).arg(nameCentre).arg(columnCentre)));
    }

    // A day to come has no status yet: its pill is there, empty, as tall as a filled one.
    auto *pill = m_gui.find<QLabel>(u"dayStatus"_s);
    // Measured while the pill shows today's status, so it is the filled height.
    const int filledHeight = pill->height();
    QVERIFY(pill->palette().color(QPalette::WindowText) != AppTheme::current().day(DayState::None).pillText);
    // Ten days ahead, 14 March, lies in the future and has no status.
    page()->state().selectDay(day.addDays(10));
    QApplication::processEvents();
    QCOMPARE(pill->text(), QString());
    QVERIFY(pill->isVisible());
    // QTRY because the height may settle only after the relayout.
    QTRY_COMPARE(pill->height(), filledHeight);
    // ... and it is drawn again in the neutral look.
    QCOMPARE(pill->palette().color(QPalette::WindowText), AppTheme::current().day(DayState::None).pillText);

    // The legend's diamonds cast a blurred shadow: past the diamond it fades out over a few
    // pixels, beyond the tip of the diamond moved by (1, 1).
    auto *marker = m_gui.find<QWidget>(u"colourLegend"_s)->findChild<DiamondMarker *>();
    // Rendered into a transparent image so the shadow's alpha can be read pixel by pixel.
    QImage drawn(marker->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    marker->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The row one pixel below the diamond's middle, where the shadow moved by (1, 1) reaches past
    // the tip; for a side of 12 that is row 7, scanned from x 12 rightwards.
    const int shadowRow = DiamondMarker::side / 2 + 1;
    int fading = 0;
    for (int x = DiamondMarker::side; x < drawn.width(); ++x) {
        const int alpha = qAlpha(drawn.pixel(x, shadowRow));
        // Counts faint pixels, alpha from 1 to 0x32; a hard edge would give none, a blur at least
        // three.
        fading += alpha > 0 && alpha < 0x33 ? 1 : 0;
    }
    QVERIFY2(fading >= 3, qPrintable(QString::number(fading)));

    // A scroll bar's handle is darker than its track.
    m_gui.window->resize(480, 600);
    QScrollBar *bar = m_gui.find<QScrollArea>(u"calendarScroll"_s)->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    // The option mirrors the bar's range and position so the style reports the handle where it
    // actually draws it.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect handle =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QImage shown = bar->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    // Halfway between the handle's bottom and the bar's bottom, a point on the track below the
    // handle.
    const QPoint inTrack(bar->width() / 2, handle.bottom() + (bar->height() - handle.bottom()) / 2);
    // Fails if the handle reaches the bar's end, leaving no track below it to sample.
    QVERIFY(inTrack.y() > handle.bottom());
    // The grabbed image is in device pixels, so logical points are scaled: with a ratio of 2, (5,
    // 20) becomes (10, 40).
    const QColor handleColour = shown.pixelColor(handle.center() * ratio);
    const QColor trackColour = shown.pixelColor(inTrack * ratio);
    // The handle must be darker than the track by more than 0.15 in lightness.
    QVERIFY2(handleColour.lightnessF() < trackColour.lightnessF() - 0.15,
             qPrintable(handleColour.name() + u" on "_s + trackColour.name()));
    save(u"calendar-narrow-scrolling.png"_s);
}

void CalendarPageTest::bannerPillAndOverlays()
{
    m_gui.env->connectivity.setKind(ConnectionKind::None);
    // Three check-ins for 1003 on the day before, at 09:00, 09:01 and 09:02, written straight into
    // the local database while offline.
    for (int i = 0; i < 3; ++i)
        QVERIFY(await(m_gui.env->database.insertRecord({std::nullopt, u"1003"_s, u"time_in"_s,
                                                        QDateTime(day.addDays(-1), QTime(9, i)), false}))
                    .ok());
    // Delays the log requests by 500 ms so the loading view is on screen long enough to be found
    // and saved.
    m_gui.server.setFault(u"/api/get_logs.php"_s, {{"delay_ms", 500}, {"count", 2}});
    SettingsStore &settings = *m_gui.env->settings;
    // Settings written directly stand in for a sign-in.
    settings.writeString(SettingsKeys::employeeId, u"1003"_s);
    settings.writeString(SettingsKeys::firstName, u"Alice"_s);
    settings.writeString(SettingsKeys::lastName, u"Moreau"_s);
    m_gui.navigator->openCalendarPage();
    QTRY_VERIFY(m_gui.find<QWidget>(u"calendarLoading"_s) &&
                m_gui.find<QWidget>(u"calendarLoading"_s)->isVisible());
    save(u"calendar-loading.png"_s);
    QTRY_VERIFY(!page()->state().isLoading());
    // The banner counts all three records from the local database.
    QTRY_COMPARE(m_gui.find<QLabel>(u"syncBannerText"_s)->text(), u"3 attendance records pending sync"_s);
    QCOMPARE(m_gui.find<QLabel>(u"networkPillText"_s)->text(), u"Offline"_s);
    save(u"calendar-banner-offline.png"_s);

    // An early check-out: the countdown dialog, then the overlay.
    m_gui.env->connectivity.setKind(ConnectionKind::Wifi);
    QTRY_COMPARE(m_gui.find<QLabel>(u"networkPillText"_s)->text(), u"WiFi"_s);
    // Once online the three records are sent and the banner hides.
    QTRY_VERIFY(!m_gui.find<QWidget>(u"syncBanner"_s)->isVisible());
    save(u"calendar-online.png"_s);
    CalendarPageState &state = page()->state();
    // Checks in through the state at the clock's 08:55, without the button.
    await(state.markTimeIn());
    m_gui.clock->set(QDateTime(day, QTime(9, 5)));
    QTest::mouseClick(m_gui.find<QPushButton>(u"checkOutButton"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find<QWidget>(u"timeOutDialog"_s));
    // 08:55 plus 30 minutes is 09:25; at 09:05 that leaves 20 minutes and 0 seconds.
    QCOMPARE(m_gui.find<QLabel>(u"timeOutCountdown"_s)->text(), u"20 minutes and 0 seconds"_s);
    save(u"calendar-timeout-dialog.png"_s);
    // A click outside closes it without checking out.
    QTest::mouseClick(m_gui.find<QWidget>(u"timeOutDialog"_s), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!m_gui.find<QWidget>(u"timeOutDialog"_s));

    // Called directly so the test need not wait out the countdown.
    state.countdownFinished();
    QTRY_VERIFY(m_gui.find<QWidget>(u"checkOutOverlay"_s));
    auto *rock = m_gui.find<QAbstractAnimation>(u"moonRock"_s);
    // The saved picture is taken only after the animation has come to rest.
    QTRY_COMPARE(rock->state(), QAbstractAnimation::Stopped);
    save(u"calendar-checkout-overlay.png"_s);
    QTest::mouseClick(m_gui.find<QPushButton>(u"stayButton"_s), Qt::LeftButton);
    QTRY_VERIFY(!m_gui.find<QWidget>(u"checkOutOverlay"_s));
    // Choosing to stay keeps the calendar rather than locking.
    QCOMPARE(m_gui.navigator->currentScreen()->objectName(), u"calendarPage"_s);
}

void CalendarPageTest::theFirstFrameShowsTheDayKeptEarlierToday()
{
    // Checked in at 08:00, and the page showed the day before this start.
    const QString id = u"1005"_s;
    SettingsStore &settings = *m_gui.env->settings;
    const QDateTime checkIn(day, QTime(8, 0));
    // Seeds the identity and the day's last attendance state, a check-in at 08:00.
    settings.writeAll({{SettingsKeys::employeeId, id},
                       {SettingsKeys::firstName, u"Alice"_s},
                       {SettingsKeys::lastName, u"Moreau"_s},
                       {SettingsKeys::attStateLastType(id, day), u"time_in"_s},
                       {SettingsKeys::attStateLastTs(id, day), u"2025-03-04T08:00:00.000"_s}});
    const QList<LogEntry> entries{{.id = 7, .employeeId = id, .type = u"time_in"_s, .timestamp = checkIn}};
    const DayRecord record = DayRecord::fromEntries(entries);
    // Keeps today's entries and record where the page can read them before anything is fetched.
    TodayCache::write(settings, id, day, &entries, &record);

    // Before any event is handled: the panels, nothing started that needs the network.
    m_gui.navigator->openCalendarPage();
    // Nothing has been processed yet: the checks below see the page as built, before the event
    // loop runs.
    CalendarPageState &state = page()->state();
    QVERIFY(state.isLoading());
    QVERIFY(!m_gui.env->attendance.isStarted());
    QVERIFY(m_gui.find<QWidget>(u"monthGrid"_s)->isVisibleTo(page()));
    QVERIFY(!m_gui.find<QWidget>(u"calendarLoading"_s)->isVisibleTo(page()));
    QVERIFY(!m_gui.find<QPushButton>(u"checkInButton"_s)->isEnabled());
    // The kept state is checked in, so check-out is offered and check-in is not.
    QVERIFY(m_gui.find<QPushButton>(u"checkOutButton"_s)->isEnabled());
    QCOMPARE(m_gui.find<ElidedToolButton>(u"nameChip"_s)->fullText(), u"Alice Moreau"_s);
    // Reads the status the page would show for a date at the clock's current moment.
    const auto statusOn = [&state](QDate date) {
        return DayFactsReader(state, Clock::currentDateTime()).facts(date).status;
    };
    QCOMPARE(statusOn(day), u"Present"_s);
    // Not absent before the server's list says so.
    QCOMPARE(statusOn(day.addDays(-1)), QString());
    save(u"calendar-first-frame.png"_s);

    // Once events run, the attendance service starts and the server's list fills in the day
    // before.
    QTRY_VERIFY(m_gui.env->attendance.isStarted());
    QTRY_VERIFY(!state.isLoading());
    QVERIFY(!statusOn(day.addDays(-1)).isEmpty());
}

void CalendarPageTest::logoutFromTheMenuShowsTheLockScreen()
{
    openCalendarAsSignedIn(u"1004"_s);
    auto *chip = m_gui.find<QToolButton>(u"nameChip"_s);
    // The logout action is found by object name inside the chip's menu.
    QAction *logout = chip->menu()->findChild<QAction *>(u"logoutAction"_s);
    QVERIFY(logout);
    QCOMPARE(logout->text(), u"Logout"_s);
    logout->trigger();
    QTRY_COMPARE(m_gui.navigator->currentScreen()->objectName(), u"lockPage"_s);
    // The lock screen is the only screen left on the navigator.
    QCOMPARE(m_gui.navigator->count(), 1);
    QCOMPARE(m_gui.navigator->messageBar()->text(), u"Session locked successfully"_s);
    // Waits until no background work is left running after the logout.
    QTRY_VERIFY(m_gui.env->background.count() == 0);
}

void CalendarPageTest::demoMonthWithEveryKindOfDay()
{
    // The demo data is laid out around the real date.
    m_gui.clock.reset();
    // A separate server whose demo data has every kind of day.
    DevServer demo;
    QVERIFY2(demo.start({u"--seed-demo"_s}), qPrintable(demo.output()));
    // The old window goes before its services are replaced; a new window is then built over the
    // demo server's services at 1280 by 980.
    m_gui.window.reset();
    m_gui.env = std::make_unique<TestServices>(demo.baseUrl());
    m_gui.navigator = showNavigatorWindow(m_gui.window, m_gui.env->app(), {1280, 980});
    QVERIFY(QTest::qWaitForWindowExposed(m_gui.window.get()));
    openCalendarAsSignedIn(employee);
    CalendarPageState &state = page()->state();
    // Waits for schedules, days off, leave balance and summary to arrive before checking the
    // month.
    QTRY_VERIFY(!state.schedules().isEmpty() && !state.dayOffs().isEmpty() && state.hasAnnualLeaveData() &&
                !state.isSummaryLoading());
    QTRY_VERIFY(m_gui.find<QWidget>(u"annualLeavePanel"_s)->isVisible());

    // Every day of the month can be found by its name.
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(m_gui.find<QWidget>(u"monthGrid"_s));
    QVERIFY(grid);
    QStringList names;
    // Collects the accessible name of every cell in the grid.
    for (int i = 0; i < grid->childCount(); ++i)
        names.append(grid->child(i)->text(QAccessible::Name));
    const QDate today = QDate::currentDate();
    // Today's cell name starts with the date spelled out, such as "4 March 2025".
    const QString todayName = today.toString(u"d MMMM yyyy"_s);
    QVERIFY2(
        std::any_of(names.cbegin(), names.cend(), [&](const QString &n) { return n.startsWith(todayName); }),
        qPrintable(names.join(u"; "_s)));
    save(u"calendar-demo-month.png"_s);

    // Pressing a cell through the accessibility interface selects that day.
    const int firstOfMonth = MonthLayout::of(today).offset;
    grid->child(firstOfMonth)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(state.selectedDate().date(), QDate(today.year(), today.month(), 1));
    // The window is closed first so background work can finish, with up to ten seconds allowed.
    m_gui.window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(m_gui.env->background.count() == 0, 10000);
}

void CalendarPageTest::failedLoadsSaySoAndKeepWhatWasShown()
{
    // The balance answers once with 18 days in total and 7 remaining.
    m_gui.server.setFault(
        u"/api/annual_leave.php"_s,
        {{"status", 200},
         {"body", R"({"status":"success","data":[{"total_annual_leave":18,"remaining_annual_leave":7}]})"}});
    // The month's logs answer with an error on every request, so the load notice shows.
    m_gui.server.setFault(u"/api/get_logs.php"_s, {{"status", 500}, {"body", "{}"}, {"count", -1}});
    openCalendarAsSignedIn(u"1005"_s);
    CalendarPageState &state = page()->state();
    auto *notice = m_gui.find<QWidget>(u"monthLoadNotice"_s);
    QTRY_VERIFY(notice->isVisible());
    auto *retry = m_gui.find<QPushButton>(u"monthRetryButton"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(retry)->text(QAccessible::Name),
             u"Retry loading the month"_s);

    // A reload of the balance that fails keeps the figures and says so.
    QTRY_VERIFY(state.hasAnnualLeaveData());
    // The next balance request fails.
    m_gui.server.setFault(u"/api/annual_leave.php"_s, {{"status", 500}, {"body", "{}"}});
    state.reloadLeave();
    QTRY_VERIFY(m_gui.find<QWidget>(u"leaveStale"_s)->isVisible());
    QVERIFY(m_gui.find<QWidget>(u"annualLeavePanel"_s)->isVisible());
    // The figures from the earlier success are still shown.
    QCOMPARE(m_gui.find<QLabel>(u"leaveRemaining"_s)->text(), u"Remaining: 7 days"_s);
    save(u"calendar-not-loaded.png"_s);

    // With the faults cleared, the retry can succeed.
    m_gui.server.reset();
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_VERIFY(!notice->isVisible());
    QVERIFY(!state.calendarLoadFailed());
}

void CalendarPageTest::anOfflineTapWaitsInBothListsUntilSent()
{
    m_gui.window->resize(1100, 940);
    openCalendarAsSignedIn(u"1006"_s);
    m_gui.env->connectivity.setKind(ConnectionKind::None);
    // 08:57:03 is the moment that appears in the row names and the sent timestamp below.
    m_gui.clock->set(QDateTime(day, QTime(8, 57, 3)));
    QTest::mouseClick(m_gui.find<QPushButton>(u"checkInButton"_s), Qt::LeftButton);
    // At once in both lists, at the moment of the tap, marked.
    const auto rowsOf = [this](const QString &name) {
        QList<QWidget *> rows =
            m_gui.find<QWidget>(name == u"timeRecord" ? u"dayDetails"_s : u"todayTable"_s)
                ->findChildren<QWidget *>(name);
        return rows;
    };
    for (const QString &list : {u"timeRecord"_s, u"todayRow"_s}) {
        // QTRY because the rows appear only once the tap has been handled.
        QTRY_COMPARE(rowsOf(list).size(), 1);
        QWidget *row = rowsOf(list)[0];
        QVERIFY2(row->findChild<QWidget *>(u"waitingMark"_s), qPrintable(list));
        const QString name = QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
        QCOMPARE(name, u"Check In 08:57:03 AM, waiting to be sent"_s);
        QVERIFY(row->toolTip().startsWith(u"Waiting to be sent"_s));
    }
    QCOMPARE(m_gui.find<QLabel>(u"dayStatus"_s)->text(), u"Present"_s);
    // The picture once the tap has finished and the banner counts it.
    QTRY_VERIFY(!page()->state().isProcessing() && m_gui.find<QWidget>(u"syncBanner"_s)->isVisible());
    for (const QString &list : {u"timeRecord"_s, u"todayRow"_s})
        QTRY_VERIFY(rowsOf(list).size() == 1 && rowsOf(list)[0]->isVisible());
    save(u"calendar-waiting-tap.png"_s);

    // The server back and the record sent: the server's row in its place, once, unmarked.
    m_gui.env->connectivity.setKind(ConnectionKind::Ethernet);
    // The record is sent with the tap's moment, down to the seconds.
    QTRY_COMPARE(markTimestamps(), QStringList{u"2025-03-04T08:57:03.000"_s});
    QTRY_VERIFY(!m_gui.find<QWidget>(u"syncBanner"_s)->isVisible());
    for (const QString &list : {u"timeRecord"_s, u"todayRow"_s}) {
        // The sent record leaves one row per list, now without the waiting mark.
        QTRY_VERIFY2(rowsOf(list).size() == 1 && !rowsOf(list)[0]->findChild<QWidget *>(u"waitingMark"_s),
                     qPrintable(list));
        const QString name = QAccessible::queryAccessibleInterface(rowsOf(list)[0])->text(QAccessible::Name);
        QCOMPARE(name, u"Check In 08:57:03 AM"_s);
    }
    QTRY_VERIFY(m_gui.env->background.count() == 0);
    // After sending, the first of today's entries comes from the server rather than the local
    // table.
    QCOMPARE(page()->state().todaysEntries()[0].source, LogEntry::Source::Server);
}

void CalendarPageTest::aForgottenCheckOutIsToldUntilDismissed()
{
    // A check-in on Monday 3 March at 08:57 for 1007 with no check-out, stored before the page
    // opens.
    QVERIFY(await(m_gui.env->database.insertRecord({std::nullopt, u"1007"_s, u"time_in"_s,
                                                    QDateTime(day.addDays(-1), QTime(8, 57)), true}))
                .ok());
    openCalendarAsSignedIn(u"1007"_s);
    auto *notice = m_gui.find<QWidget>(u"forgottenCheckOutNotice"_s);
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(m_gui.find<QLabel>(u"forgottenCheckOutText"_s)->text(),
             u"You did not check out on Monday, 3 March (checked in at 08:57)."_s);
    save(u"calendar-forgotten-checkout.png"_s);

    // Dismissed from the keyboard.
    auto *dismiss = m_gui.find<QPushButton>(u"forgottenCheckOutDismiss"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(dismiss)->text(QAccessible::Name),
             u"Dismiss the notice of the missed check-out"_s);
    // Tab focus must be allowed, so the keyboard can reach the button.
    QVERIFY(dismiss->focusPolicy() & Qt::TabFocus);
    dismiss->setFocus(Qt::TabFocusReason);
    // Space activates the focused push button.
    QTest::keyClick(dismiss, Qt::Key_Space);
    QTRY_VERIFY(!notice->isVisible());
    // Dismissing the notice sends no check-out to the server.
    QCOMPARE(markTimestamps(), QStringList());
}

// Builds main, which creates the application object and runs each test slot; the moc include is
// needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(CalendarPageTest)
#include "tst_calendarpage.moc"
