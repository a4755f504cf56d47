/*
 * Tests the leave rules and the date picker's month state as plain values, without widgets. It
 * covers the earliest start, inclusive day counts, strict integer reading, the field messages, and
 * the date formats shown and sent. It also covers the cell grid of a month, range checks made by
 * whole days, and how each cell looks for today, the selection and the range. Data-driven tests
 * feed each row through QFETCH into one static call or a freshly built CustomDatePickerState, so
 * no test depends on another.
 */
#include "leave/annualleaveapiservice.h"
#include "leave/customdatepickerstate.h"
#include "leave/leaverules.h"

#include <QTest>

// The two look enums are declared as metatypes so they can be QTest data columns.
Q_DECLARE_METATYPE(PickerDayLook::Fill)
Q_DECLARE_METATYPE(PickerDayLook::Number)

using namespace Qt::StringLiterals;

// The rules of a leave request and the date picker's month, without widgets.
class TestLeaveRules : public QObject
{
    Q_OBJECT

private slots:
    void earliestStartAndDayCount()
    {
        QCOMPARE(LeaveRules::minimumStartDate(QDate(2025, 6, 14)), QDate(2025, 6, 17));
        // Three days on from 30 December crosses the year end: 31 December, 1 January, 2 January.
        QCOMPARE(LeaveRules::minimumStartDate(QDate(2025, 12, 30)), QDate(2026, 1, 2));
        // Both ends count. 27 June to 3 July is 4 June days plus 3 July days, which makes 7, and
        // 2028 is a leap year, so 28 February, 29 February and 1 March make 3.
        QCOMPARE(LeaveRules::leaveDays(QDate(2025, 6, 17), QDate(2025, 6, 17)), 1);
        // Weekends count like any other day; so does a month end.
        QCOMPARE(LeaveRules::leaveDays(QDate(2025, 6, 27), QDate(2025, 7, 3)), 7);
        QCOMPARE(LeaveRules::leaveDays(QDate(2028, 2, 28), QDate(2028, 3, 1)), 3);
    }

    void readInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        // Only an optional sign, ASCII digits and surrounding white space are read. Fractions,
        // inner blanks, exponents, hex, digits of another script and values too large for 64 bits
        // all give an empty result instead of a number.
        QTest::newRow("digits") << u"12"_s << std::optional<qint64>(12);
        QTest::newRow("white space around") << u"  3 \t"_s << std::optional<qint64>(3);
        QTest::newRow("plus sign") << u"+4"_s << std::optional<qint64>(4);
        QTest::newRow("minus sign") << u"-2"_s << std::optional<qint64>(-2);
        QTest::newRow("zero") << u"0"_s << std::optional<qint64>(0);
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        QTest::newRow("fraction") << u"3.0"_s << std::optional<qint64>();
        QTest::newRow("inner blank") << u"1 2"_s << std::optional<qint64>();
        QTest::newRow("exponent") << u"1e2"_s << std::optional<qint64>();
        QTest::newRow("hex") << u"0x10"_s << std::optional<qint64>();
        QTest::newRow("other script digits") << u"٣"_s << std::optional<qint64>();
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << std::optional<qint64>();
    }
    void readInteger()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        QCOMPARE(LeaveRules::readInteger(text), value);
    }

    void fieldMessages_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("daysError");
        QTest::addColumn<QString>("reasonError");
        const QString forget = u"Don't forget to tell us how long!"_s;
        const QString positive = u"We need a positive number!"_s;
        const QString why = u"We need to know why you're escaping!"_s;
        const QString tooShort = u"Give us at least 10 characters of your vacation dreams!"_s;
        // Empty days text asks for a number, but a lone blank counts as given and fails as not
        // positive. The reason, by contrast, is trimmed before both its emptiness check and its
        // 10-character minimum, so nine characters inside blanks are still too short.
        QTest::newRow("both empty") << QString() << QString() << forget << why;
        QTest::newRow("blank days, blank reason") << u" "_s << u" \n\t "_s << positive << why;
        QTest::newRow("zero, nine characters") << u"0"_s << u"123456789"_s << positive << tooShort;
        QTest::newRow("negative, nine within blanks")
            << u"-1"_s << u"   123456789  "_s << positive << tooShort;
        QTest::newRow("text, ten characters") << u"two"_s << u"1234567890"_s << positive << QString();
        QTest::newRow("both good") << u" 2 "_s << u"  Family wedding  "_s << QString() << QString();
    }
    void fieldMessages()
    {
        QFETCH(QString, days);
        QFETCH(QString, reason);
        QFETCH(QString, daysError);
        QFETCH(QString, reasonError);
        // The rules return no message as an empty optional, which is compared here as an empty
        // string.
        QCOMPARE(LeaveRules::daysError(days).value_or(QString()), daysError);
        QCOMPARE(LeaveRules::reasonError(reason).value_or(QString()), reasonError);
    }

    void datesAsShownAndAsSent()
    {
        // Shown dates use day/month/year without padding, while dates sent to the API are
        // zero-padded, including a four-digit year.
        QCOMPARE(LeaveRules::displayDate(QDate(2025, 6, 7)), u"7/6/2025"_s);
        QCOMPARE(LeaveRules::displayDate(QDate(2025, 12, 17)), u"17/12/2025"_s);
        QCOMPARE(AnnualLeaveApiService::formatDateForAPI(QDate(2026, 1, 5)), u"2026-01-05"_s);
        QCOMPARE(AnnualLeaveApiService::formatDateForAPI(QDate(987, 11, 30)), u"0987-11-30"_s);
    }

    void pickerCells_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("trailing");
        // Leading cells are the weekday of the 1st counted from Sunday. When leading cells and
        // month days fill whole weeks exactly, as with February 2026 (0 + 28) and November 2024 (5
        // + 30), a full week of the next month still follows. Any day of the month selects that
        // month.
        QTest::newRow("February 2026: 28 days from a Sunday") << QDate(2026, 2, 10) << 0 << 7;
        QTest::newRow("March 2025: 31 days from a Saturday") << QDate(2025, 3, 1) << 6 << 5;
        QTest::newRow("June 2025: 30 days from a Sunday") << QDate(2025, 6, 30) << 0 << 5;
        QTest::newRow("November 2024: 30 days from a Friday") << QDate(2024, 11, 2) << 5 << 7;
    }
    void pickerCells()
    {
        QFETCH(QDate, month);
        QFETCH(int, leading);
        QFETCH(int, trailing);
        const QDateTime initial = month.startOfDay();
        // A range of a year either way keeps the limits out of this test.
        const CustomDatePickerState state(initial, initial.addYears(-1), initial.addYears(1));
        const QList<PickerDay> days = state.buildCalendarDays();
        const int length = month.daysInMonth();
        QCOMPARE(days.size(), leading + length + trailing);
        // Always five or six rows of seven.
        QVERIFY(days.size() == 35 || days.size() == 42);
        const QDate first(month.year(), month.month(), 1);
        for (int i = 0; i < days.size(); ++i) {
            // One day after another, Sunday in the first column.
            QCOMPARE(days[i].date, first.addDays(i - leading));
            QCOMPARE(days[i].inShownMonth, i >= leading && i < leading + length);
        }
        // Qt numbers Sunday 7, so the first cell falls on a Sunday.
        QCOMPARE(days.first().date.dayOfWeek(), 7);
    }

    void rangeGoesByTheStartOfTheDay()
    {
        // firstDate at the start of 17 June, lastDate in the middle of 20 June.
        const QDateTime first(QDate(2025, 6, 17), QTime(0, 0));
        const QDateTime last(QDate(2025, 6, 20), QTime(13, 30));
        CustomDatePickerState state(first, first, last);
        QVERIFY(state.isOutOfRange(QDate(2025, 6, 16)));
        QVERIFY(!state.isOutOfRange(QDate(2025, 6, 17)));
        QVERIFY(!state.isOutOfRange(QDate(2025, 6, 20)));
        QVERIFY(state.isOutOfRange(QDate(2025, 6, 21)));

        state.selectDate(QDate(2025, 6, 16));
        // A day before the range does not move the current date away from firstDate.
        QCOMPARE(state.currentDate(), first);
        state.selectDate(QDate(2025, 6, 20));
        // A picked day sets the time to the start of that day, not to lastDate's 13:30.
        QCOMPARE(state.currentDate(), QDateTime(QDate(2025, 6, 20), QTime(0, 0)));
        QCOMPARE(state.selectionText(), u"Fri, Jun 20"_s);
        // A firstDate later in the day leaves that day out.
        const CustomDatePickerState afternoon(last, first.addSecs(60), last);
        QVERIFY(afternoon.isOutOfRange(QDate(2025, 6, 17)));
    }

    // Until a day is picked, the initial date-time is kept to the millisecond, even after moving
    // between months.
    void okAtOnceKeepsTheInitialDate()
    {
        const QDateTime initial(QDate(2025, 6, 17), QTime(15, 42, 10, 123));
        CustomDatePickerState state(initial, initial.addDays(-3), initial.addDays(30));
        state.nextMonth();
        state.previousMonth();
        QCOMPARE(state.currentDate(), initial);
        QCOMPARE(state.selectionText(), u"Tue, Jun 17"_s);
        QCOMPARE(state.monthTitle(), u"June 2025"_s);
    }

    void monthsBeforeTheRangeAreAllGrey()
    {
        const QDateTime first(QDate(2025, 6, 17), QTime(0, 0));
        CustomDatePickerState state(first, first, first.addDays(365));
        state.previousMonth();
        state.previousMonth();
        QCOMPARE(state.monthTitle(), u"April 2025"_s);
        for (const PickerDay &day : state.buildCalendarDays()) {
            const PickerDayLook look = state.look(day, QDate(2025, 6, 14));
            // Every cell of April lies before 17 June, so each one is grey and cannot be tapped.
            QVERIFY(look.outOfRange);
            QVERIFY(!look.tappable);
            QCOMPARE(look.number, PickerDayLook::Number::OutOfRange);
        }
        // Without a limit either way, and back again.
        for (int i = 0; i < 14; ++i)
            state.nextMonth();
        QCOMPARE(state.monthTitle(), u"June 2026"_s);
        for (int i = 0; i < 12; ++i)
            state.previousMonth();
        QCOMPARE(state.monthTitle(), u"June 2025"_s);
    }

    void cellLooks_data()
    {
        using Fill = PickerDayLook::Fill;
        using Number = PickerDayLook::Number;
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("inShownMonth");
        QTest::addColumn<bool>("tappable");
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<Number>("number");
        QTest::addColumn<bool>("bold");
        // Shown month: July 2025, range 1 June to 31 December 2025, today mostly 10 July.
        const QDate today(2025, 7, 10);
        const QDate selected(2025, 7, 20);
        QTest::newRow("plain day") << today << selected << QDate(2025, 7, 21) << true << true << Fill::None
                                   << false << Number::Plain << false;
        QTest::newRow("selected") << today << selected << selected << true << true << Fill::Selected << false
                                  << Number::Selected << true;
        QTest::newRow("today unselected") << today << selected << QDate(2025, 7, 10) << true << true
                                          << Fill::Today << true << Number::Today << true;
        QTest::newRow("today selected") << today << QDate(2025, 7, 10) << QDate(2025, 7, 10) << true << true
                                        << Fill::Selected << false << Number::Selected << true;
        QTest::newRow("leading day in range") << today << selected << QDate(2025, 6, 30) << false << false
                                              << Fill::None << false << Number::OtherMonth << false;
        QTest::newRow("selection on a leading cell")
            << today << QDate(2025, 6, 30) << QDate(2025, 6, 30) << false << false << Fill::Selected << false
            << Number::Selected << true;
        QTest::newRow("today in the next month is only bold")
            << QDate(2025, 8, 1) << selected << QDate(2025, 8, 1) << false << false << Fill::None << false
            << Number::OtherMonth << true;
    }
    void cellLooks()
    {
        using Fill = PickerDayLook::Fill;
        using Number = PickerDayLook::Number;
        QFETCH(QDate, today);
        QFETCH(QDate, selected);
        QFETCH(QDate, day);
        QFETCH(bool, inShownMonth);
        QFETCH(bool, tappable);
        QFETCH(Fill, fill);
        QFETCH(bool, ring);
        QFETCH(Number, number);
        QFETCH(bool, bold);
        CustomDatePickerState state(QDate(2025, 7, 1).startOfDay(), QDate(2025, 6, 1).startOfDay(),
                                    QDate(2025, 12, 31).startOfDay());
        // A QDate is selected directly here, where the other tests pass a date-time.
        state.selectDate(selected);
        // The cell is built inline from a day and its in-month flag, and today is passed in rather
        // than read from a clock.
        const PickerDayLook look = state.look({day, inShownMonth}, today);
        QCOMPARE(look.tappable, tappable);
        QCOMPARE(look.fill, fill);
        QCOMPARE(look.ring, ring);
        QCOMPARE(look.number, number);
        QCOMPARE(look.bold, bold);
        // The selection does not move the month shown.
        QCOMPARE(state.displayMonth(), QDate(2025, 7, 1));
    }
};

QTEST_GUILESS_MAIN(TestLeaveRules)
#include "tst_leaverules.moc"
