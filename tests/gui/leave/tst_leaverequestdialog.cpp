/*
 * Exercises the annual leave request dialog and its date picker through real widgets, opened from
 * the calendar page's leave panel. A GuiFixture holds the server, the window and the navigator.
 * init fixes the clock on a Saturday, forces a leave balance so the panel's Request button
 * appears, and stores the signed-in employee. The helpers openDialog, pickDay, clickDay and fill
 * drive the widgets the way a user would. leaveRequests filters the server log to the insert
 * endpoint, so each test can check what was sent and what was not. Faults set on the server
 * (delays, error statuses, replaced bodies) shape each response, and cleanup closes the fixture
 * between tests.
 */
#include "calendar/calendarpagestate.h"
#include "diagnosticscapture.h"
#include "gui/calendar/calendarpage.h"
#include "gui/leave/annualleaverequestmodal.h"
#include "gui/leave/customdatepickerdialog.h"
#include "gui/leave/datepickergrid.h"
#include "gui/leave/notificationoverlay.h"
#include "gui/leave/remainingleaveline.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/messagebar.h"
#include "guifixture.h"
#include "leave/leaverules.h"
#include "signin/signinkeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Must match the seeded employee and the employee_id expected in the submitted JSON.
const QString employee = u"3001"_s;
// Both the faults and leaveRequests key on this path, so it must be the exact endpoint the dialog
// posts to.
const QString insertPath = u"/api/insert_Al.php"_s;
// Saturday 14 June 2025: the earliest start is Tuesday 17 June.
const QDateTime now(QDate(2025, 6, 14), QTime(10, 30));
// The first enabled cell in the picker, and the day OK takes when no day has been clicked.
const QDate earliest(2025, 6, 17);
} // namespace

// The leave request dialog and its date picker through their real widgets, opened from the
// calendar page's leave panel, against the reference server.
class LeaveRequestDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: starts the server and seeds the one employee whose names the submitted request
    // must carry.
    void initTestCase();
    void init();
    void cleanup();

    void emptyDialogAndItsWaysOut();
    void pickerKeepsToItsRange();
    void pickerFitsEveryDisplayScale();
    void rangeBoxFollowsTheNumberAtOnce();
    void refusalsSendNothing();
    void goodRequestIsAcceptedEndToEnd();
    void balanceOfNoneOrLessWarnsAndStillSends();
    void serverRefusalKeepsTheDialogOpen();
    void messagesFloatAboveThePicker();
    void closedDialogOnlyPrintsTheOutcome();
    void newerBannerReplacesTheOlderAndKeepsItsTime();

private:
    // Returns null unless the dialog both exists and is visible, so callers wrap it in QVERIFY.
    AnnualLeaveRequestModal *openDialog();
    // Opens the picker from a date box, taps the day (unless it is null) and presses OK.
    void pickDay(const QString &box, QDate day);
    // Clicks the centre of the day's cell; it fails the test if the day is not on the grid now
    // shown.
    void clickDay(QDate day);
    // Clears and types both fields, then picks the first day before the last, because the last
    // day's box stays disabled until a first day is chosen.
    void fill(const QString &days, const QString &reason, QDate from, QDate to);
    // Only the leave insert requests, in arrival order.
    QJsonArray leaveRequests();
    void save(const QString &name) { QVERIFY(m_gui.save(name)); }

    GuiFixture m_gui;
};

void LeaveRequestDialogTest::initTestCase()
{
    QVERIFY2(m_gui.startServer(), qPrintable(m_gui.server.output()));
    QVERIFY(m_gui.server.seedEmployees({QJsonObject{{"employee_id", employee},
                                                    {"username", "dana"},
                                                    {"password", "dana123"},
                                                    {"firstname", "Dana"},
                                                    {"lastname", "Okafor"}}}));
}

void LeaveRequestDialogTest::init()
{
    // Opens at the fixed Saturday in an 1100x820 window, which the tests below treat as the wide
    // layout.
    QVERIFY(m_gui.open(now, {1100, 820}));
    // The leave panel, and its "Request", show only once a balance has arrived.
    m_gui.server.setFault(
        u"/api/annual_leave.php"_s,
        {{"count", -1},
         {"body",
          R"({"status":"success","data":[{"total_annual_leave":18,"remaining_annual_leave":"7"}]})"}});
    m_gui.storeEmployee(employee, {}, u"Dana"_s, u"Okafor"_s);
    m_gui.navigator->openCalendarPage();
    // Waits until the panel's Request button exists and is visible, which happens only after the
    // balance has arrived.
    QTRY_VERIFY(m_gui.find<QPushButton>(u"leaveRequestButton"_s) &&
                m_gui.find<QPushButton>(u"leaveRequestButton"_s)->isVisible());
}

void LeaveRequestDialogTest::cleanup()
{
    m_gui.close();
}

AnnualLeaveRequestModal *LeaveRequestDialogTest::openDialog()
{
    // No wait follows the click: the dialog is expected to be visible as soon as the click
    // returns.
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveRequestButton"_s), Qt::LeftButton);
    // Shown over the window at once, modal.
    auto *dialog = m_gui.find<AnnualLeaveRequestModal>(u"leaveRequestDialog"_s);
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void LeaveRequestDialogTest::clickDay(QDate day)
{
    auto *grid = m_gui.find<DatePickerGrid>(u"pickerGrid"_s);
    // A negative index means the day is not on the grid now shown.
    const int cell = grid->cellOf(day);
    QVERIFY2(cell >= 0, qPrintable(day.toString()));
    // cellRect is in grid coordinates; its centre is rounded to a whole-pixel click point.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(cell).center().toPoint());
}

void LeaveRequestDialogTest::pickDay(const QString &box, QDate day)
{
    QTest::mouseClick(m_gui.find<QPushButton>(box), Qt::LeftButton);
    // The picker is found by name only while it is open; after OK it no longer exists, so the wait
    // below is for its removal.
    QTRY_VERIFY(m_gui.find(u"datePicker"_s) && m_gui.find(u"datePicker"_s)->isVisible());
    // An invalid day presses OK on whatever the picker opened on.
    if (day.isValid())
        clickDay(day);
    QTest::mouseClick(m_gui.find<QPushButton>(u"pickerOk"_s), Qt::LeftButton);
    QTRY_VERIFY(!m_gui.find(u"datePicker"_s));
}

void LeaveRequestDialogTest::fill(const QString &days, const QString &reason, QDate from, QDate to)
{
    // clear() empties the field without keystrokes, then typing goes through the keyboard so the
    // dialog's checks react to each key.
    m_gui.find<QLineEdit>(u"leaveDaysField"_s)->clear();
    QTest::keyClicks(m_gui.find<QLineEdit>(u"leaveDaysField"_s), days);
    m_gui.find<QPlainTextEdit>(u"leaveReasonField"_s)->clear();
    QTest::keyClicks(m_gui.find<QPlainTextEdit>(u"leaveReasonField"_s), reason);
    pickDay(u"leaveFromBox"_s, from);
    pickDay(u"leaveToBox"_s, to);
}

QJsonArray LeaveRequestDialogTest::leaveRequests()
{
    QJsonArray found;
    // The same filter as markRequests elsewhere, keyed on insertPath.
    for (const QJsonValue &request : m_gui.server.requests())
        if (request[u"path"].toString() == insertPath)
            found.append(request);
    return found;
}

void LeaveRequestDialogTest::emptyDialogAndItsWaysOut()
{
    AnnualLeaveRequestModal *dialog = openDialog();
    QVERIFY(dialog);
    // The info text names the earliest start in day/month/year form without leading zeros, the
    // same form the date boxes use.
    QCOMPARE(m_gui.find<QLabel>(u"leaveTitle"_s)->text(), u"Time for a Break!"_s);
    QCOMPARE(
        m_gui.find<QLabel>(u"leaveInfoText"_s)->text(),
        u"Leave requests need 3 days advance notice for approval processing. Earliest start date: 17/6/2025"_s);
    QCOMPARE(m_gui.find<QLabel>(u"leaveFromBoxText"_s)->accessibleName(), u"Pick a happy day!"_s);
    QCOMPARE(m_gui.find<QLabel>(u"leaveToBoxText"_s)->accessibleName(), u"Pick a sad day..."_s);
    // The last day waits for the first.
    QVERIFY(!m_gui.find(u"leaveToBox"_s)->isEnabled());
    QVERIFY(!m_gui.find(u"leaveRangeBox"_s)->isVisible());
    QVERIFY(!m_gui.find(u"leaveDaysError"_s)->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_gui.find(u"leaveDaysField"_s));
    save(u"leave-dialog-empty.png"_s);

    // Every control has a name, and Tab stays inside the dialog.
    QWidget *card = dialog->card();
    // Each visible control that takes Tab focus must be identifiable, by an accessible name or a
    // non-empty text property.
    for (QWidget *control : card->findChildren<QWidget *>())
        if (control->focusPolicy() & Qt::TabFocus && control->isVisible())
            QVERIFY2(!control->accessibleName().isEmpty() || !control->property("text").toString().isEmpty(),
                     qPrintable(control->objectName()));
    // Twelve presses of Tab, checking after each that focus is still inside the card, so focus
    // cycles within the dialog and never reaches the page behind.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(card->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
    }

    // In a low window the card keeps a margin and its content scrolls to the focused control.
    m_gui.window->resize(560, 520);
    // The card takes the window height minus a 32 px margin: 520 − 32 = 488.
    QTRY_COMPARE(card->height(), 520 - 32);
    QWidget *submit = m_gui.find(u"leaveSubmitButton"_s);
    submit->setFocus(Qt::TabFocusReason);
    // The whole submit button lies inside the card once focused, so the card's content has
    // scrolled to it.
    QTRY_VERIFY(card->rect().contains(QRect(submit->mapTo(card, QPoint()), submit->size())));
    save(u"leave-dialog-low-window.png"_s);
    m_gui.window->resize(1100, 820);
    auto *page = qobject_cast<CalendarPage *>(m_gui.navigator->currentScreen());
    // Waits for the page's wide layout to come back before comparing heights.
    QTRY_VERIFY(page->isWideLayout() && m_gui.find(u"leaveRequestButton"_s)->isVisible());
    // In the tall window the card fits its content and stays shorter than the room it could take,
    // 820 − 32.
    QVERIFY(card->height() < 820 - 32);

    // Escape closes it without a value, and the keyboard is back on "Request".
    QSignalSpy closed(dialog, &AnnualLeaveRequestModal::closed);
    QTest::keyClick(m_gui.find<QLineEdit>(u"leaveDaysField"_s), Qt::Key_Escape);
    QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0][0].toBool(), false);
    // Keyboard focus goes back to the button that opened the dialog.
    QCOMPARE(QApplication::focusWidget(), m_gui.find(u"leaveRequestButton"_s));

    // A click outside closes it too.
    dialog = openDialog();
    // The dialog covers the window, so (5, 5) is on its backdrop, outside the card.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));

    // Enter presses the focused button: "Maybe Later".
    dialog = openDialog();
    m_gui.find(u"leaveLaterButton"_s)->setFocus();
    // Return presses the focused button, here the one that dismisses.
    QTest::keyClick(m_gui.find(u"leaveLaterButton"_s), Qt::Key_Return);
    QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));

    // The close button.
    dialog = openDialog();
    QTest::mouseClick(m_gui.find<QToolButton>(u"leaveCloseButton"_s), Qt::LeftButton);
    QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));
    // None of the four ways out sends anything.
    QVERIFY(leaveRequests().isEmpty());
}

void LeaveRequestDialogTest::pickerKeepsToItsRange()
{
    QVERIFY(openDialog());
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveFromBox"_s), Qt::LeftButton);
    auto *picker = m_gui.find<CustomDatePickerDialog>(u"datePicker"_s);
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    QCOMPARE(m_gui.find<QLabel>(u"pickerTitle"_s)->text(), u"Select From Date"_s);
    // The picker opens on the earliest start, already selected.
    QCOMPARE(m_gui.find<QLabel>(u"pickerSelection"_s)->text(), u"Tue, Jun 17"_s);
    QCOMPARE(m_gui.find<QLabel>(u"pickerMonth"_s)->text(), u"June 2025"_s);
    auto *grid = m_gui.find<DatePickerGrid>(u"pickerGrid"_s);
    // June 2025 fills five weeks: 35 cells.
    QCOMPARE(grid->cellCount(), 35);
    QVERIFY(!grid->isCellEnabled(grid->cellOf(QDate(2025, 6, 16))));
    QVERIFY(grid->isCellEnabled(grid->cellOf(earliest)));
    QCOMPARE(QApplication::focusWidget(), grid);
    // Keyboard focus in the grid starts on the selected day too.
    QCOMPARE(grid->focusCell(), grid->cellOf(earliest));
    save(u"leave-date-picker.png"_s);

    // The day before the earliest start, a trailing day of July and a click outside do nothing.
    clickDay(QDate(2025, 6, 16));
    clickDay(QDate(2025, 7, 1));
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(picker->isVisible());
    QCOMPARE(m_gui.find<QLabel>(u"pickerSelection"_s)->text(), u"Tue, Jun 17"_s);

    // July begins with two leading days of June, within the range yet never pickable.
    QTest::mouseClick(m_gui.find<QToolButton>(u"pickerNext"_s), Qt::LeftButton);
    QCOMPARE(m_gui.find<QLabel>(u"pickerMonth"_s)->text(), u"July 2025"_s);
    // July opens on a Tuesday and the grid's weeks start on Sunday, so cell 0 is the 29 June
    // leading day and cell 1 is 30 June.
    QCOMPARE(grid->cellOf(QDate(2025, 6, 29)), 0);
    QVERIFY(!grid->isCellEnabled(0));
    clickDay(QDate(2025, 6, 30));
    // Clicking the leading 30 June does nothing even though it is past the earliest start;
    // currentDate is a date-time, so it is compared with the start of that day.
    QCOMPARE(picker->state().currentDate(), earliest.startOfDay());

    // Months before the range show every day greyed; the way back still works.
    QTest::mouseClick(m_gui.find<QToolButton>(u"pickerPrevious"_s), Qt::LeftButton);
    // Two steps back from July reach May, which lies wholly before the earliest start.
    QTest::mouseClick(m_gui.find<QToolButton>(u"pickerPrevious"_s), Qt::LeftButton);
    QCOMPARE(m_gui.find<QLabel>(u"pickerMonth"_s)->text(), u"May 2025"_s);
    // Every cell in May is disabled.
    for (int cell = 0; cell < grid->cellCount(); ++cell)
        QVERIFY(!grid->isCellEnabled(cell));
    QTest::mouseClick(m_gui.find<QToolButton>(u"pickerNext"_s), Qt::LeftButton);
    clickDay(QDate(2025, 6, 20));
    QCOMPARE(m_gui.find<QLabel>(u"pickerSelection"_s)->text(), u"Fri, Jun 20"_s);
    // The keyboard: the next day, Enter.
    QTest::keyClick(grid, Qt::Key_Right);
    // Right moves the focus one day, from Friday to Saturday, and Return selects it.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(m_gui.find<QLabel>(u"pickerSelection"_s)->text(), u"Sat, Jun 21"_s);

    // Cancel keeps nothing.
    QTest::mouseClick(m_gui.find<QPushButton>(u"pickerCancel"_s), Qt::LeftButton);
    QTRY_VERIFY(!m_gui.find(u"datePicker"_s));
    // Cancel leaves the box on its placeholder, and focus returns to the box that opened the
    // picker.
    QCOMPARE(m_gui.find<QLabel>(u"leaveFromBoxText"_s)->accessibleName(), u"Pick a happy day!"_s);
    QCOMPARE(QApplication::focusWidget(), m_gui.find(u"leaveFromBox"_s));

    // OK at once takes the earliest start as offered.
    pickDay(u"leaveFromBox"_s, {});
    QCOMPARE(m_gui.find<QLabel>(u"leaveFromBoxText"_s)->accessibleName(), u"17/6/2025"_s);
    QVERIFY(m_gui.find(u"leaveToBox"_s)->isEnabled());
}

void LeaveRequestDialogTest::pickerFitsEveryDisplayScale()
{
    QVERIFY(openDialog());
    // A 1366x768 screen's room for the window at display scale 1, 1.5 and 2, in logical pixels.
    const QSize windows[] = {{1342, 704}, {886, 448}, {659, 320}};
    // Three days past the earliest start, so it is enabled at every size.
    const QDate day = earliest.addDays(3);
    for (const QSize &size : windows) {
        const QString at = u"%1x%2"_s.arg(size.width()).arg(size.height());
        m_gui.window->resize(size);
        QTest::mouseClick(m_gui.find<QPushButton>(u"leaveFromBox"_s), Qt::LeftButton);
        auto *picker = m_gui.find<CustomDatePickerDialog>(u"datePicker"_s);
        QTRY_VERIFY(picker && picker->isVisible());
        // The picker covers the whole window at each size.
        QTRY_COMPARE(picker->size(), size);
        auto *grid = m_gui.find<DatePickerGrid>(u"pickerGrid"_s);
        auto *ok = m_gui.find<QPushButton>(u"pickerOk"_s);
        // The card must lie wholly inside the picker, even at the smallest size.
        QVERIFY2(picker->rect().contains(picker->card()->geometry()), qPrintable(at));
        // The buttons come after the last row of days, never over it.
        const QPoint gridBottom = grid->mapTo(picker->card(), QPoint(0, grid->height()));
        QVERIFY2(ok->mapTo(picker->card(), QPoint()).y() >= gridBottom.y(), qPrintable(at));
        QVERIFY2(m_gui.find(u"pickerCancel"_s)->mapTo(picker->card(), QPoint()).y() >= gridBottom.y(),
                 qPrintable(at));

        // A day can be reached and clicked: the card scrolls to it and nothing lies over it.
        auto *scroll = picker->card()->findChild<QScrollArea *>();
        const QPointF centre = grid->cellRect(grid->cellOf(day)).center();
        const QPoint inContent = grid->mapTo(scroll->widget(), centre.toPoint());
        scroll->ensureVisible(inContent.x(), inContent.y(), 0, 30);
        // The widget at that point must be the grid itself, with nothing on top that would take
        // the click.
        QCOMPARE(picker->childAt(grid->mapTo(picker, centre.toPoint())), grid);
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(picker->state().currentDate().date(), day);
        // The arrow keys move the selection itself.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Right);
        // Right adds one day and Down adds a week more, hence +1 and then +8.
        QCOMPARE(picker->state().currentDate().date(), day.addDays(1));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(picker->state().currentDate().date(), day.addDays(8));
        // Of the three sizes only the display-scale-2 one is under 400 px tall.
        if (size.height() < 400)
            save(u"leave-date-picker-scale-2.png"_s);
        // At the small sizes OK may sit below the visible part of the card, so it is scrolled into
        // view before the click.
        scroll->ensureWidgetVisible(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY(!m_gui.find(u"datePicker"_s));
        // The box shows the picked day in the form LeaveRules::displayDate gives, not a fixed
        // string.
        QCOMPARE(m_gui.find<QLabel>(u"leaveFromBoxText"_s)->accessibleName(),
                 LeaveRules::displayDate(day.addDays(8)));
    }
}

void LeaveRequestDialogTest::rangeBoxFollowsTheNumberAtOnce()
{
    QVERIFY(openDialog());
    pickDay(u"leaveFromBox"_s, {});
    pickDay(u"leaveToBox"_s, {}); // opens on the first day: the same day
    auto *range = m_gui.find(u"leaveRangeBox"_s);
    auto *text = m_gui.find<QLabel>(u"leaveRangeText"_s);
    QVERIFY(range->isVisible());
    // First and last day are the same, so the range is one day.
    QCOMPARE(text->accessibleName(), u"🎉 1 awesome days off!"_s);
    auto *days = m_gui.find<QLineEdit>(u"leaveDaysField"_s);
    QTest::keyClicks(days, u"1"_s);
    // Typed 1 matches the one-day range, so the mismatch property stays false.
    QVERIFY(!range->property("mismatch").toBool());
    // The box already shown takes the look of each state as it changes.
    const AppTheme::LeaveColours &colours = AppTheme::current().leave;
    // The colour is read from the label's palette, so the box restyles itself in place as the
    // state changes.
    QCOMPARE(text->palette().color(QPalette::WindowText), colours.rangeText);
    QTest::keyClick(days, Qt::Key_Backspace);
    QTest::keyClicks(days, u"2"_s);
    QVERIFY(range->property("mismatch").toBool());
    QCOMPARE(text->palette().color(QPalette::WindowText), colours.mismatchText);
    // The box reports the range's day count against the typed number: 1 against 2.
    QCOMPARE(text->accessibleName(), u"Oops! 1 days selected but you entered 2"_s);
    QTest::keyClicks(m_gui.find<QPlainTextEdit>(u"leaveReasonField"_s), u"Cousin's wedding in Accra"_s);
    save(u"leave-dialog-mismatch.png"_s);

    // A later first day clears the last one.
    pickDay(u"leaveFromBox"_s, QDate(2025, 6, 20));
    QCOMPARE(m_gui.find<QLabel>(u"leaveFromBoxText"_s)->accessibleName(), u"20/6/2025"_s);
    QCOMPARE(m_gui.find<QLabel>(u"leaveToBoxText"_s)->accessibleName(), u"Pick a sad day..."_s);
    QVERIFY(!range->isVisible());

    // The last day's picker starts at the first day.
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveToBox"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find(u"datePicker"_s));
    auto *grid = m_gui.find<DatePickerGrid>(u"pickerGrid"_s);
    // The last day's picker disables every day before the new first day.
    QVERIFY(!grid->isCellEnabled(grid->cellOf(QDate(2025, 6, 19))));
    clickDay(QDate(2025, 6, 24));
    QTest::mouseClick(m_gui.find<QPushButton>(u"pickerOk"_s), Qt::LeftButton);
    QTRY_VERIFY(!m_gui.find(u"datePicker"_s));
    // The 20th to the 24th counted inclusively is 5 days, which still disagrees with the typed 2.
    QCOMPARE(text->accessibleName(), u"Oops! 5 days selected but you entered 2"_s);
}

void LeaveRequestDialogTest::refusalsSendNothing()
{
    QVERIFY(openDialog());
    // A typed 0: no warning in the range box, refused under its field.
    fill(u"0"_s, u"Long weekend at the lake"_s, earliest, earliest);
    QVERIFY(!m_gui.find(u"leaveRangeBox"_s)->property("mismatch").toBool());
    QCOMPARE(m_gui.find<QLabel>(u"leaveRangeText"_s)->accessibleName(), u"🎉 1 awesome days off!"_s);
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find(u"leaveDaysError"_s)->isVisible());
    QCOMPARE(m_gui.find<QLabel>(u"leaveDaysError"_s)->text(), u"We need a positive number!"_s);

    // The right number but a reason of nine characters.
    fill(u"1"_s, u"Honeymoon"_s, earliest, earliest);
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find(u"leaveReasonError"_s)->isVisible());
    QCOMPARE(m_gui.find<QLabel>(u"leaveReasonError"_s)->text(),
             u"Give us at least 10 characters of your vacation dreams!"_s);
    QVERIFY(!m_gui.find(u"leaveDaysError"_s)->isVisible());

    // A number that disagrees with the range: a banner over the dialog, which stays as it was.
    fill(u"2"_s, u"Honeymoon in Zanzibar"_s, earliest, earliest);
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find(u"notificationBanner"_s));
    QCOMPARE(m_gui.find<QLabel>(u"notificationText"_s)->text(),
             u"Number of leaves (2) does not match selected date range (1 days). Please adjust either the "
             u"number or "
             u"the dates."_s);
    QVERIFY(!m_gui.find(u"leaveReasonError"_s)->isVisible());
    QVERIFY(m_gui.find(u"leaveRequestDialog"_s)->isVisible());
    QCOMPARE(m_gui.find<QLineEdit>(u"leaveDaysField"_s)->text(), u"2"_s);
    // Above the dialog.
    const QWidgetList above = m_gui.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Later direct children are stacked above earlier ones, so the banner's higher index puts it
    // over the dialog.
    QVERIFY(above.indexOf(m_gui.find(u"notificationBanner"_s)) >
            above.indexOf(m_gui.find(u"leaveRequestDialog"_s)));
    save(u"leave-banner.png"_s);
    QVERIFY(leaveRequests().isEmpty());
}

void LeaveRequestDialogTest::goodRequestIsAcceptedEndToEnd()
{
    AnnualLeaveRequestModal *dialog = openDialog();
    QSignalSpy closed(dialog, &AnnualLeaveRequestModal::closed);
    // The reason carries spaces at both ends; the body sent below has them trimmed. Earliest start
    // to two days later is 3 days, matching the typed 3.
    fill(u"3"_s, u"  Visiting my grandmother in Porto  "_s, earliest, QDate(2025, 6, 19));
    QCOMPARE(m_gui.find<QLabel>(u"leaveRangeText"_s)->accessibleName(), u"🎉 3 awesome days off!"_s);
    // A 300 ms delay keeps the request in flight long enough to check the busy state;
    // requestsBefore marks where the refresh requests will begin.
    m_gui.server.setFault(insertPath, {{"delay_ms", 300}});
    const qsizetype requestsBefore = m_gui.server.requests().size();
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);

    // While it is out: both buttons off, the ring in the main one; the close button stays.
    QVERIFY(!m_gui.find(u"leaveSubmitButton"_s)->isEnabled());
    QVERIFY(!m_gui.find(u"leaveLaterButton"_s)->isEnabled());
    QVERIFY(m_gui.find(u"leaveCloseButton"_s)->isEnabled());
    QVERIFY(m_gui.find<QPushButton>(u"leaveSubmitButton"_s)
                ->findChild<CircularProgressIndicator *>()
                ->isVisible());
    // Only the buttons are blocked while sending; the fields stay enabled.
    QVERIFY(m_gui.find(u"leaveDaysField"_s)->isEnabled());

    // On success the dialog closes itself and closed reports true.
    QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0][0].toBool(), true);
    QCOMPARE(m_gui.navigator->messageBar()->text(), u"Leave request submitted successfully"_s);
    // The picture first: the screenshots script also takes it in the high-contrast palette.
    save(u"leave-accepted.png"_s);
    QCOMPARE(m_gui.navigator->messageBar()->background(), QColor::fromRgba(0xFF4CAF50));
    QVERIFY(m_gui.navigator->messageBar()->findChild<QWidget *>(u"messageBarIcon"_s)->isVisible());
    // The page asks for its balance and leave days again.
    QStringList asked;
    // The lambda runs again on each retry, rereading only the requests logged after the submit,
    // until both the balance and the leave-days endpoints have been asked.
    QTRY_VERIFY([&] {
        asked.clear();
        const QJsonArray requests = m_gui.server.requests();
        for (qsizetype i = requestsBefore; i < requests.size(); ++i)
            asked.append(requests[i][u"path"].toString());
        return asked.contains(u"/api/annual_leave.php"_s) && asked.contains(u"/api/get_annual_leave.php"_s);
    }());

    const QJsonArray sent = leaveRequests();
    QCOMPARE(sent.size(), 1);
    // Dates go in ISO form, the number of days as a JSON integer, and the names from the stored
    // employee.
    QCOMPARE(
        sent[0][u"body"].toString(),
        uR"({"employee_id":"3001","first_name":"Dana","last_name":"Okafor","from_date":"2025-06-17",)"
        uR"("to_date":"2025-06-19","no_of_leaves":3,"description":"Visiting my grandmother in Porto"})"_s);
}

void LeaveRequestDialogTest::balanceOfNoneOrLessWarnsAndStillSends()
{
    auto *page = qobject_cast<CalendarPage *>(m_gui.navigator->currentScreen());
    // remaining stays a string because the server sends the balance as a string; warning is the
    // expected look.
    struct Case
    {
        QString remaining;
        bool warning;
    };
    // A balance of 7 looks normal; 0 and −2 both show the warning.
    for (const Case &row : {Case{u"7"_s, false}, Case{u"0"_s, true}, Case{u"-2"_s, true}}) {
        m_gui.server.setFault(u"/api/annual_leave.php"_s,
                              {{"count", -1},
                               {"body", QString(uR"({"status":"success","data":[{"total_annual_leave":18,)"
                                                uR"("remaining_annual_leave":")" +
                                                row.remaining + uR"("}]})"_s)}});
        // The page reloads its balance so the new body takes effect without reopening anything.
        page->state().reloadLeave();
        const QString text = u"Remaining: %1 days"_s.arg(row.remaining);
        QTRY_COMPARE(m_gui.find<QLabel>(u"leaveRemaining"_s)->text(), text);
        // The warning state lives on the label's parent RemainingLeaveLine, not on the label.
        QCOMPARE(qobject_cast<RemainingLeaveLine *>(m_gui.find<QLabel>(u"leaveRemaining"_s)->parentWidget())
                     ->isWarning(),
                 row.warning);

        // The dialog shows the same balance, alike.
        QVERIFY(openDialog());
        auto *inDialog = m_gui.find<QLabel>(u"leaveDialogRemaining"_s);
        QCOMPARE(inDialog->text(), text);
        QVERIFY(inDialog->isVisible());
        QCOMPARE(qobject_cast<RemainingLeaveLine *>(inDialog->parentWidget())->isWarning(), row.warning);
        // Only the negative case submits, showing that a warning balance does not block sending.
        if (row.remaining == u"-2") {
            save(u"leave-no-balance.png"_s);
            // Sending stays allowed: the server decides.
            fill(u"1"_s, u"Moving house this week"_s, earliest, earliest);
            QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
            QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));
            // Exactly one insert across all three rounds, because the earlier rounds closed the
            // dialog without sending.
            QCOMPARE(leaveRequests().size(), 1);
        } else {
            QTest::mouseClick(m_gui.find<QToolButton>(u"leaveCloseButton"_s), Qt::LeftButton);
            QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));
        }
    }
}

void LeaveRequestDialogTest::serverRefusalKeepsTheDialogOpen()
{
    QVERIFY(openDialog());
    fill(u"1"_s, u"Moving house this week"_s, earliest, earliest);
    // A 503 with an empty JSON body brings the generic server error.
    m_gui.server.setFault(insertPath, {{"status", 503}, {"body", "{}"}});
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find(u"notificationBanner"_s));
    QCOMPARE(m_gui.find<QLabel>(u"notificationText"_s)->text(), u"Server error occurred."_s);
    QVERIFY(m_gui.find(u"leaveRequestDialog"_s)->isVisible());
    QVERIFY(m_gui.find(u"leaveSubmitButton"_s)->isEnabled());
    // After the failure the submit button is enabled again and shows its normal label.
    QCOMPARE(m_gui.find<QPushButton>(u"leaveSubmitButton"_s)->text(), u"Book My Break!"_s);

    // Text from the server is shown as it is, never as markup.
    m_gui.server.setFault(insertPath,
                          {{"status", 409}, {"body", R"({"message":"<b>Overlap</b> with 2025-06-17"})"}});
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    QTRY_COMPARE(m_gui.find<QLabel>(u"notificationText"_s)->text(), u"<b>Overlap</b> with 2025-06-17"_s);
    QCOMPARE(m_gui.find<QLabel>(u"notificationText"_s)->textFormat(), Qt::PlainText);
    // The second refusal replaces the first banner instead of stacking another.
    QCOMPARE(m_gui.window->findChildren<QWidget *>(u"notificationBanner"_s).size(), 1);
}

void LeaveRequestDialogTest::messagesFloatAboveThePicker()
{
    QVERIFY(openDialog());
    fill(u"1"_s, u"Moving house this week"_s, earliest, earliest);
    m_gui.server.setFault(insertPath, {{"status", 503}, {"body", "{}"}});
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find(u"notificationBanner"_s));
    // Shown for 60 s, so the bar is still up when the picker opens.
    m_gui.navigator->showMessage(u"Saved"_s, QColor::fromRgba(0xFF4CAF50), 60000);
    // The picker opened while both show: they stay on top of it, and the bar takes its click.
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveFromBox"_s), Qt::LeftButton);
    QTRY_VERIFY(m_gui.find(u"datePicker"_s) && m_gui.find(u"datePicker"_s)->isVisible());
    // The window's children order is its stacking order; the banner and the message bar must come
    // after the picker, which puts them above it.
    const QObjectList layers = m_gui.window->children();
    const qsizetype picker = layers.indexOf(m_gui.find(u"datePicker"_s));
    QVERIFY(picker >= 0);
    QVERIFY(layers.indexOf(m_gui.find(u"notificationBanner"_s)) > picker);
    QVERIFY(layers.indexOf(m_gui.navigator->messageBar()) > picker);
    QVERIFY(m_gui.navigator->messageBar()->isEnabled());
    save(u"leave-picker-under-messages.png"_s);
    // A click on the bar clears its message, even with the picker open under it.
    QTest::mouseClick(m_gui.navigator->messageBar(), Qt::LeftButton);
    QVERIFY(m_gui.navigator->messageBar()->text().isEmpty());
}

void LeaveRequestDialogTest::closedDialogOnlyPrintsTheOutcome()
{
    QVERIFY(openDialog());
    fill(u"1"_s, u"Moving house this week"_s, earliest, earliest);
    m_gui.server.setFault(insertPath, {{"delay_ms", 300}});
    // Starts capturing before the submit, so the late outcome is caught.
    DiagnosticsCapture diagnostics;
    QTest::mouseClick(m_gui.find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    // Closes the dialog while the delayed request is still out.
    QTest::mouseClick(m_gui.find<QToolButton>(u"leaveCloseButton"_s), Qt::LeftButton);
    QTRY_VERIFY(!m_gui.find(u"leaveRequestDialog"_s));
    // The outcome only reaches the diagnostics log: no banner, no message bar text, yet the
    // request was still sent once.
    QTRY_VERIFY(diagnostics.has(u"Leave request finished after its dialog closed: accepted: "
                                u"Leave request submitted successfully"_s));
    QVERIFY(!m_gui.find(u"notificationBanner"_s));
    QCOMPARE(m_gui.navigator->messageBar()->text(), QString());
    QCOMPARE(leaveRequests().size(), 1);
}

void LeaveRequestDialogTest::newerBannerReplacesTheOlderAndKeepsItsTime()
{
    // Four seconds and three seconds apart, shortened a tenth.
    constexpr auto shown = 400ms;
    QElapsedTimer clock;
    clock.start();
    NotificationOverlay::showNotification(m_gui.navigator, u"First"_s, shown);
    QPointer<QWidget> first = m_gui.find(u"notificationBanner"_s);
    QVERIFY(first && first->isVisible());
    // The second banner comes 300 ms in, 100 ms before the first would have hidden.
    QTRY_VERIFY(clock.elapsed() >= 300);
    NotificationOverlay::showNotification(m_gui.navigator, u"Second"_s, shown);
    const qint64 secondShownAt = clock.elapsed();
    // The first is hidden, or already deleted, the moment the second is shown.
    QVERIFY(!first || !first->isVisible());
    QPointer<QWidget> second = m_gui.find(u"notificationBanner"_s);
    QVERIFY(second && second != first);
    QCOMPARE(second->findChild<QLabel *>(u"notificationText"_s)->text(), u"Second"_s);
    // The second gets a fresh timer with more than 300 ms left, not the first's remaining 100 ms
    // or so.
    QVERIFY(second->findChild<QTimer *>(u"notificationTimer"_s)->remainingTime() > 300);
    QTRY_VERIFY(!first);

    // Past the moment the first would have gone, the second is still there ...
    QTRY_VERIFY(clock.elapsed() >= 450);
    QVERIFY(second && second->isVisible());
    // ... for its own full time.
    QTRY_VERIFY_WITH_TIMEOUT(!second || !second->isVisible(), 3000);
    // The second hides no sooner than its own full 400 ms after it appeared.
    QVERIFY(clock.elapsed() - secondShownAt >= 400);

    NotificationOverlay::showNotification(m_gui.navigator, u"Third"_s, shown);
    NotificationOverlay::removeNotification(m_gui.navigator);
    // Removing right after showing leaves no banner, with no wait for its timer.
    QVERIFY(!m_gui.find(u"notificationBanner"_s));
}

QTEST_MAIN(LeaveRequestDialogTest)
#include "tst_leaverequestdialog.moc"
