/*
 * Drives the app by keys alone and checks where focus goes and what it shows. tabRound presses Tab
 * from a first stop until focus comes back to it, collecting accessible names along the way. It
 * compares grabs of each stop with and without focus, using ringPixels to count pixels near the
 * theme's two focus ring colours. Enter and Space run as a data-driven test over four buttons. The
 * other tests send keys to whatever has focus in the leave dialog, its date picker, the check-out
 * overlay or a late reason screen.
 */
#include "appwindow.h"
#include "gui/late/latereasonscreen.h"
#include "gui/leave/datepickergrid.h"
#include "gui/widgets/daygridwidget.h"
#include "late/latereasonscreenstate.h"
#include "screenshots.h"
#include "workday/workday.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Pixels of either focus ring colour of the theme in a picture of a widget.
int ringPixels(const QImage &image)
{
    const AppTheme &theme = AppTheme::current();
    // A pixel is near when every channel is within 23 of the colour's. For example, 100,150,200
    // matches 110,140,220, with differences of 10, 10 and 20, but a difference of 24 in any
    // channel does not. Each match adds the bool, 0 or 1, to the count.
    const auto near = [](QRgb pixel, const QColor &colour) {
        return std::abs(qRed(pixel) - colour.red()) < 24 && std::abs(qGreen(pixel) - colour.green()) < 24 &&
               std::abs(qBlue(pixel) - colour.blue()) < 24;
    };
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += near(pixel, theme.focusRing) || near(pixel, theme.focusRingOnFill);
        }
    }
    return count;
}

QString nameOf(QWidget *widget)
{
    // The name assistive technology would speak for the widget, used both for the round's names
    // and for its faults.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}
} // namespace

// The app by keyboard alone: Enter and Space, Tab and its focus ring, where the focus goes back
// to, Escape, and typing past a field's limit.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_app.startServer(), qPrintable(m_app.server.output())); }
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }

    void enterAndSpacePressTheFocusedButton_data();
    void enterAndSpacePressTheFocusedButton();
    void everyTabStopIsNamedAndShowsItsFocusRing();
    void focusGoesBackToWhatOpenedAScreenOrDialog();
    void tabIntoTheMonthLandsOnTheSelectedDay();
    void escapeCancelsThePickerAndStaysOnTheCheckOutOverlay();
    void typingPastTheLimitCutsOnlyTheExtra();

private:
    template <typename T = QWidget> T *find(const QString &name) const { return m_app.find<T>(name); }
    static QWidget *focused() { return QApplication::focusWidget(); }
    // Tab from first round to it again: the names of the stops; what is wrong with them goes to faults.
    QStringList tabRound(QWidget *first, QStringList &faults);
    // Opens the date picker from a box of the leave dialog.
    void openPicker(const QString &box);

    AppWindow m_app;
};

// Two keys times four buttons give eight rows, named like "LOGIN, Enter". The calendar column
// chooses which page opens, and the key is stored as an int.
void KeyboardTest::enterAndSpacePressTheFocusedButton_data()
{
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    for (const auto &[key, keyName] :
         {std::pair{Qt::Key_Return, "Enter"}, std::pair{Qt::Key_Space, "Space"}}) {
        QTest::addRow("LOGIN, %s", keyName) << false << u"loginButton"_s << int(key);
        QTest::addRow("name chip, %s", keyName) << true << u"nameChip"_s << int(key);
        QTest::addRow("Check In, %s", keyName) << true << u"checkInButton"_s << int(key);
        QTest::addRow("next month, %s", keyName) << true << u"nextMonthButton"_s << int(key);
    }
}

void KeyboardTest::enterAndSpacePressTheFocusedButton()
{
    QFETCH(bool, calendar);
    QFETCH(QString, button);
    QFETCH(int, key);
    if (calendar) {
        m_app.openCalendarPage();
    } else {
        m_app.navigator->openLoginPage();
        // QTRY_VERIFY waits until the button can be found on the login page.
        QTRY_VERIFY(find(button));
    }
    auto *target = find<QAbstractButton>(button);
    // TabFocusReason gives the button focus as if Tab had brought it there.
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), target);
    QSignalSpy clicked(target, &QAbstractButton::clicked);
    // The name chip opens its menu, which runs a loop of its own: closed again once shown.
    auto *chip = qobject_cast<QToolButton *>(target);
    QMenu *menu = chip ? chip->menu() : nullptr;
    int menuShown = 0;
    if (menu) {
        // For the chip, success is one menu shown, counted on aboutToShow; for the other buttons,
        // it is one clicked signal.
        connect(menu, &QMenu::aboutToShow, this, [menu, &menuShown] {
            ++menuShown;
            QTimer::singleShot(0, menu, &QMenu::close);
        });
    }

    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(menu ? menuShown : int(clicked.size()), 1);
    // The lambda holds a reference to menuShown, a local of this function, so the connection is
    // dropped before returning.
    if (menu)
        disconnect(menu, &QMenu::aboutToShow, this, nullptr);
}

QStringList KeyboardTest::tabRound(QWidget *first, QStringList &faults)
{
    first->setFocus(Qt::TabFocusReason);
    QStringList names;
    // At most 40 stops. The i == 0 condition lets the loop start while the first stop still has
    // focus; after that, it ends as soon as Tab brings focus back to the first stop.
    for (int i = 0; i < 40 && (i == 0 || focused() != first); ++i) {
        QWidget *stop = focused();
        // Grabbed while the stop has focus and again after Tab moved focus on, so the same widget
        // is compared with and without its ring.
        const QImage withRing = stop->grab().toImage();
        if (stop->objectName() == u"nameChip" || stop->objectName() == u"checkInButton" ||
            stop->objectName() == u"stayButton")
            saveScreenshot(*m_app.window, u"focus-"_s + stop->objectName() + u".png"_s);
        QTest::keyClick(stop, Qt::Key_Tab);
        const QImage without = stop->grab().toImage();
        // Every stop is a control with a name, marked in the theme's focus colour while it has the focus.
        const QString name = nameOf(stop);
        names.append(name);
        // An empty name is a fault on its own. A named stop must show at least 60 more
        // ring-coloured pixels with focus than without.
        if (name.isEmpty())
            faults.append(u"unnamed "_s + stop->metaObject()->className() + u' ' + stop->objectName());
        else if (ringPixels(withRing) < ringPixels(without) + 60)
            faults.append(u"no ring on "_s + name);
    }
    // Focus elsewhere here means the 40 stops ran out before Tab came back.
    if (focused() != first)
        faults.append(u"Tab did not come round to "_s + nameOf(first));
    return names;
}

void KeyboardTest::everyTabStopIsNamedAndShowsItsFocusRing()
{
    m_app.openCalendarPage();
    // Faults from both rounds gather in one list, checked at the end, so all of them are reported
    // together.
    QStringList faults;
    const QStringList page = tabRound(find(u"nameChip"_s), faults);
    QVERIFY2(page.contains(u"Check In"_s) && page.contains(u"Request"_s), qPrintable(page.join(u", "_s)));
    m_app.openCheckOutOverlay();
    // The overlay opens with focus on its stay button, and its round holds exactly its two buttons
    // in order, so Tab never leaves the overlay.
    QCOMPARE(focused(), find(u"stayButton"_s));
    const QStringList overlay = tabRound(find(u"stayButton"_s), faults);
    QCOMPARE(overlay, (QStringList{u"I'll Stay!"_s, u"Let Me Out!"_s}));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

void KeyboardTest::focusGoesBackToWhatOpenedAScreenOrDialog()
{
    m_app.openCalendarPage();
    // A screen pushed from a button: back on the button when it goes.
    auto *today = find(u"todayButton"_s);
    today->setFocus(Qt::TabFocusReason);
    m_app.navigator->push(new QWidget);
    m_app.navigator->pop();
    QCOMPARE(focused(), today);

    // An accepted leave request: back on "Request".
    auto *request = find<QPushButton>(u"leaveRequestButton"_s);
    request->setFocus(Qt::TabFocusReason);
    // Return on the focused Request opens the dialog. It is then filled with one day, a reason and
    // the same date in both boxes before submitting.
    QTest::keyClick(request, Qt::Key_Return);
    QTRY_VERIFY(find(u"leaveRequestDialog"_s));
    QTest::keyClicks(find<QLineEdit>(u"leaveDaysField"_s), u"1"_s);
    QTest::keyClicks(find<QPlainTextEdit>(u"leaveReasonField"_s), u"My sister's wedding in Lyon"_s);
    for (const QString &box : {u"leaveFromBox"_s, u"leaveToBox"_s}) {
        openPicker(box);
        auto *grid = find<DatePickerGrid>(u"pickerGrid"_s);
        // The focus cell is set straight onto the date's cell, Return chooses it, and OK closes
        // the picker.
        grid->setFocusCell(grid->cellOf(QDate(2025, 3, 10)));
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::mouseClick(find<QPushButton>(u"pickerOk"_s), Qt::LeftButton);
        QTRY_VERIFY(!find(u"datePicker"_s));
    }
    QTest::mouseClick(find<QPushButton>(u"leaveSubmitButton"_s), Qt::LeftButton);
    QTRY_VERIFY(!find(u"leaveRequestDialog"_s));
    QCOMPARE(m_app.postCount(u"/api/insert_Al.php"_s), 1);
    // One leave request is posted; QTRY_COMPARE waits for focus to return to Request.
    QTRY_COMPARE(focused(), request);
}

void KeyboardTest::openPicker(const QString &box)
{
    QTest::mouseClick(find<QPushButton>(box), Qt::LeftButton);
    QTRY_VERIFY(find(u"datePicker"_s) && find(u"datePicker"_s)->isVisible());
}

void KeyboardTest::tabIntoTheMonthLandsOnTheSelectedDay()
{
    m_app.openCalendarPage();
    auto *grid = find<DayGridWidget>(u"monthGrid"_s);
    QAccessibleInterface *days = QAccessible::queryAccessibleInterface(grid);
    // Reads the accessible child at the grid's focus cell index, so cell indices must match child
    // indices.
    const auto focusedDay = [&] { return days->child(grid->focusCell())->text(QAccessible::Name); };
    // Today first: 4 March 2025.
    find(u"nextMonthButton"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), grid);
    QVERIFY2(focusedDay().startsWith(u"4 March 2025"_s), qPrintable(focusedDay()));

    // Another day chosen, the keys moved on without choosing: Tab comes back to the chosen one.
    QTest::keyClick(grid, Qt::Key_Down);
    // Down moved one week, from the 4th to the 11th, and Return chooses it; Right then moves to
    // the 12th without choosing. Tab out and Backtab back must land on the 11th again.
    QTest::keyClick(grid, Qt::Key_Return); // 11 March
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(focused() != grid);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), grid);
    QVERIFY2(focusedDay().startsWith(u"11 March 2025"_s), qPrintable(focusedDay()));
}

void KeyboardTest::escapeCancelsThePickerAndStaysOnTheCheckOutOverlay()
{
    m_app.openCalendarPage();
    CalendarPageState &state = m_app.calendarPage()->state();
    QTest::mouseClick(find<QPushButton>(u"leaveRequestButton"_s), Qt::LeftButton);
    QTRY_VERIFY(find(u"leaveRequestDialog"_s));
    openPicker(u"leaveFromBox"_s);
    find<DatePickerGrid>(u"pickerGrid"_s)
        ->setFocusCell(find<DatePickerGrid>(u"pickerGrid"_s)->cellOf({2025, 3, 10}));
    QTest::keyClick(find(u"pickerGrid"_s), Qt::Key_Return);
    // Return chose the 10th inside the picker, yet Escape cancels the whole picker: the From box
    // keeps its placeholder name.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"datePicker"_s));
    QVERIFY(find(u"leaveRequestDialog"_s)); // only the picker went, and picked nothing
    QCOMPARE(find<QLabel>(u"leaveFromBoxText"_s)->accessibleName(), u"Pick a happy day!"_s);
    // A second Escape closes the leave dialog itself.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"leaveRequestDialog"_s));

    m_app.openCheckOutOverlay();
    // Counted before Escape. Closing the overlay by key must leave the confirmation off, the
    // calendar page current and no new attendance mark.
    const qsizetype marks = m_app.postCount(u"/api/mark_attendance.php"_s);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"checkOutOverlay"_s));
    QVERIFY(!state.showTimeOutConfirmation());
    QCOMPARE(m_app.navigator->currentScreen(), m_app.calendarPage());
    QCOMPARE(m_app.postCount(u"/api/mark_attendance.php"_s), marks);
}

void KeyboardTest::typingPastTheLimitCutsOnlyTheExtra()
{
    m_app.storeEmployee();
    auto *workday = new Workday(m_app.env->app());
    const LateArrival arrival{m_app.employeeId, Lateness{u"09:00:00"_s, QDate::currentDate(), 8}};
    auto *screen = new LateReasonScreen(m_app.env->app(), *m_app.navigator, *workday, arrival);
    workday->setParent(screen); // goes with the screen
    m_app.navigator->push(screen);
    auto *field = find<QPlainTextEdit>(u"reasonField"_s);
    // 200 a's and 50 z's make 250 characters, with the caret put between them at 200. The limit is
    // 255, as the counter shows.
    const QString head(200, u'a');
    const QString tail(50, u'z');
    QTest::keyClicks(field, head + tail);
    QTextCursor caret = field->textCursor();
    caret.setPosition(200);
    field->setTextCursor(caret);

    // Ten characters pasted where five fit: the first five go in, the text after them stays.
    QApplication::clipboard()->setText(u"0123456789"_s);
    field->paste();
    // 200 + 5 + 50 = 255, so the counter is full and the caret sits right after the inserted five,
    // at 205.
    QCOMPARE(field->toPlainText(), head + u"01234"_s + tail);
    QCOMPARE(field->textCursor().position(), 205);
    QCOMPARE(find<QLabel>(u"reasonCounter"_s)->text(), u"255/255"_s);
    // A key typed at the limit goes nowhere; undo takes back the paste as one step.
    QTest::keyClicks(field, u"x"_s);
    QCOMPARE(field->toPlainText(), head + u"01234"_s + tail);
    QCOMPARE(field->textCursor().position(), 205);
    field->undo();
    QCOMPARE(field->toPlainText(), head + tail);
    QCOMPARE(find<QLabel>(u"reasonCounter"_s)->text(), u"250/255"_s);

    // Flags are two code points each: a paste stops at a whole one.
    field->clear();
    // Of 300 flags, 255 go in. Each flag is two code points outside the Basic Multilingual Plane,
    // each a UTF-16 surrogate pair. So characterCount gives 255 while the string holds 255 × 4 =
    // 1020 QChars.
    QApplication::clipboard()->setText(QString(u"🇫🇷"_s).repeated(300));
    field->paste();
    QCOMPARE(LateReasonScreenState::characterCount(field->toPlainText()), 255);
    QCOMPARE(field->toPlainText().size(), 255 * 4);
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
