/*
 * Data-driven QTest cases check the calendar's pure rules, with no server involved. They cover how
 * a month is laid out as a Sunday-first grid and how a DayFacts value becomes a DayCell's
 * background and markers. They also cover the derived status text and its notes, the pill colour,
 * the order in which log entries are sorted, and the accessible day name. Further cases cover how
 * the server's JSON lists expand into date maps, how the leave balance is read, and how the
 * monthly summary is built. Each case starts from pastDay or parsed JSON, calls one rule, and
 * compares its result with expected values.
 */
#include "calendar/calendardata.h"
#include "calendar/daydetails.h"
#include "calendar/dayfacts.h"
#include "calendar/monthgrid.h"
#include "calendar/monthlysummary.h"
#include "core/datetimeformat.h"
#include "localzone.h"

#include <QJsonDocument>
#include <QTest>

// Lets DayState be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(DayState)

using namespace Qt::StringLiterals;

namespace {
// Parses JSON text into an array; text that is not a JSON array yields an empty array, so a
// malformed literal shows up as a list with no elements.
QJsonArray array(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// The facts of a past, unselected day with nothing special, for the rule tables to vary.
DayFacts pastDay(const QString &status = u"Absent"_s)
{
    DayFacts facts;
    // 3 March 2025 is a Monday, so nothing in these facts makes the day special on its own.
    facts.day = QDate(2025, 3, 3);
    facts.status = status;
    return facts;
}
} // namespace

// The rules that turn the server's lists into days, and days into colours, markers, statuses
// and summaries.
class TestCalendarDays : public QObject
{
    Q_OBJECT

private slots:
    void monthLayout_data()
    {
        // The month may be any date within it, and MonthLayout::of must use only its year and
        // month.
        QTest::addColumn<QDate>("month");
        // The number of blank cells before the 1st in a Sunday-first week, for example 6 when the
        // 1st is a Saturday.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("rows");
        // 1 February 2026 is a Sunday, and 0 + 28 days fills exactly four rows of seven.
        QTest::newRow("February 2026: four rows, no blank") << QDate(2026, 2, 1) << 0 << 4;
        // 1 March 2025 is a Saturday: 6 blanks + 31 days = 37 cells, which needs six rows (42
        // cells).
        QTest::newRow("March 2025: six rows") << QDate(2025, 3, 15) << 6 << 6;
        // 1 June 2025 is a Sunday: 0 + 30 = 30 cells, so five rows (35 cells).
        QTest::newRow("June 2025: five rows") << QDate(2025, 6, 1) << 0 << 5;
    }
    void monthLayout()
    {
        QFETCH(QDate, month);
        QFETCH(int, offset);
        QFETCH(int, rows);
        const MonthLayout layout = MonthLayout::of(month);
        QCOMPARE(layout.offset, offset);
        QCOMPARE(layout.rows, rows);
        // Every cell that is not a day of the month must report an invalid date. For March 2025
        // that is 42 − 31 = 11 blanks: 6 before the 1st and 5 after the 31st.
        int blanks = 0;
        for (int cell = 0; cell < layout.cellCount(); ++cell)
            blanks += !layout.dayOfCell(cell).isValid();
        QCOMPARE(blanks, layout.cellCount() - month.daysInMonth());
        if (month == QDate(2025, 3, 15)) {
            QCOMPARE(layout.dayOfCell(6), QDate(2025, 3, 1)); // after six blank cells
            // Cell 36 is offset 6 plus 30, which is the 31st; cell 37 is the first trailing blank.
            QCOMPARE(layout.dayOfCell(36), QDate(2025, 3, 31));
            QVERIFY(!layout.dayOfCell(37).isValid());
        }
    }

    void cellColour_data()
    {
        QTest::addColumn<DayFacts>("facts");
        QTest::addColumn<DayState>("background");
        QTest::addColumn<QStringList>("markers");
        // The rows reuse and modify one facts value, so each row's inputs are whatever earlier
        // lines left behind unless it is reset with pastDay. The default "Absent" status on a past
        // day gives the red Absent background.
        DayFacts facts = pastDay();
        QTest::newRow("past day, no data: red") << facts << DayState::Absent << QStringList{};
        // An empty status on a future day leaves the cell uncoloured.
        facts = pastDay(QString());
        facts.future = true;
        QTest::newRow("future day, no data") << facts << DayState::None << QStringList{};
        // This builds on the future day above: a schedule day off colours it as a holiday and adds
        // the beach_access marker.
        facts.scheduleDayOff = true;
        QTest::newRow("future holiday: teal") << facts << DayState::Holiday << QStringList{"beach_access"};
        facts = pastDay();
        // Leave outranks a holiday: the background is Leave and only the leave marker shows, with
        // no holiday marker.
        facts.leaveDay = facts.scheduleDayOff = true;
        QTest::newRow("leave and holiday") << facts << DayState::Leave << QStringList{"event_busy"};
        facts = pastDay(u"Present"_s);
        facts.weeklyOff = true;
        // Working on a weekly off keeps the Present background and adds the weekend marker.
        QTest::newRow("weekly off worked") << facts << DayState::Present << QStringList{"weekend"};
        facts = pastDay();
        // An alternate off outranks the weekly off for both the background and the marker.
        facts.weeklyOff = facts.alternateOff = true;
        QTest::newRow("alternate off and weekly off")
            << facts << DayState::AlternateOff << QStringList{"swap_horiz"};
        facts = pastDay();
        // A worked weekday gives a Present background even though the status is still "Absent".
        facts.weeklyOff = facts.weekdayWorked = true;
        QTest::newRow("weekday worked") << facts << DayState::Present << QStringList{"weekend"};
        facts = pastDay(u"Present"_s);
        // A missing check-out overrides the Present colour.
        facts.missingCheckOut = true;
        QTest::newRow("last entry a check-in")
            << facts << DayState::MissingCheckOut << QStringList{"warning_amber"};
        facts = pastDay(u"Present"_s);
        facts.alternateWorkingDate = true;
        QTest::newRow("alternate working date, present")
            << facts << DayState::Present << QStringList{"work_outline"};
        facts = pastDay(u"Present"_s);
        facts.scheduleDayOff = true;
        // Markers keep a fixed order: the holiday marker comes before the check_circle status
        // marker.
        QTest::newRow("present on a holiday")
            << facts << DayState::Present << QStringList{"beach_access", "check_circle"};
        facts = pastDay();
        // Selection overrides the Absent background and removes every marker.
        facts.selected = true;
        QTest::newRow("selected") << facts << DayState::Selected << QStringList{};
    }
    void cellColour()
    {
        QFETCH(DayFacts, facts);
        QFETCH(DayState, background);
        QFETCH(QStringList, markers);
        // Only marker icon names are compared, in order; marker states are checked elsewhere.
        const DayCell cell = DayCell::describe(facts);
        QCOMPARE(cell.background, background);
        QStringList icons;
        for (const DayCell::Marker &marker : cell.markers)
            icons.append(marker.icon);
        QCOMPARE(icons, markers);
    }

    void todayCell()
    {
        // Today gets a border rather than a tint, together with the Today number style. Once today
        // is also selected, the border goes and the Selected state drives both the background and
        // the number.
        DayFacts facts = pastDay(QString());
        facts.today = true;
        facts.status = u"Present"_s;
        DayCell cell = DayCell::describe(facts);
        QVERIFY(cell.todayBorder && !cell.todayTint);
        QCOMPARE(cell.number, DayCell::Number::Today);
        facts.selected = true;
        cell = DayCell::describe(facts);
        QVERIFY(!cell.todayBorder);
        QCOMPARE(cell.background, DayState::Selected);
        QCOMPARE(cell.number, DayCell::Number::Selected);
    }

    void derivedStatus_data()
    {
        QTest::addColumn<DayFacts>("facts");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("notes");
        // As in cellColour_data, the facts carry over from row to row. A past weekday with no
        // schedule keeps "Absent" and has no notes.
        DayFacts facts = pastDay();
        QTest::newRow("past weekday, nothing") << facts << "Absent" << QStringList{};
        // On a past holiday with no attendance, the holiday text replaces "Absent" as the status,
        // and a "Holiday:" note repeats it.
        facts.scheduleText = u"Eid Holiday"_s;
        facts.scheduleDayOff = true;
        QTest::newRow("past holiday") << facts << "Eid Holiday" << QStringList{"Holiday: Eid Holiday"};
        // A Present status wins over the holiday text, but the holiday note stays.
        facts.status = u"Present"_s;
        QTest::newRow("worked on a holiday") << facts << "Present" << QStringList{"Holiday: Eid Holiday"};
        facts = pastDay(QString());
        // For a future weekly off, the status is the off day's own text, and the note prefixes it
        // with "Weekend Off:".
        facts.future = true;
        facts.weeklyOff = true;
        facts.weeklyOffText = u"Sunday Off"_s;
        QTest::newRow("future Sunday off") << facts << "Sunday Off" << QStringList{"Weekend Off: Sunday Off"};
        facts = pastDay();
        // A worked weekly off turns "Absent" into "Working (Alternate Day)". Once the day is
        // Present, its status is plain "Present" with the same note.
        facts.weeklyOff = facts.weekdayWorked = true;
        facts.weeklyOffText = u"Saturday Off"_s;
        QTest::newRow("Saturday worked")
            << facts << "Working (Alternate Day)" << QStringList{"Working as Alternate Day"};
        facts.status = u"Present"_s;
        QTest::newRow("Saturday worked, present")
            << facts << "Present" << QStringList{"Working as Alternate Day"};
        facts = pastDay(u"Present"_s);
        // An alternate working date adds "(Alternate Working Day)" to the status and " - <status>"
        // to its note, for both Present and Absent.
        facts.alternateWorkingDate = true;
        QTest::newRow("alternate working date") << facts << "Present (Alternate Working Day)"
                                                << QStringList{"Working as Alternate Day - Present"};
        facts.status = u"Absent"_s;
        QTest::newRow("alternate working date missed")
            << facts << "Absent (Alternate Working Day)" << QStringList{"Working as Alternate Day - Absent"};
        facts = pastDay(u"Present"_s);
        // Leave replaces even today's Present. The status is always "Annual Leave", and the leave
        // text goes into the note.
        facts.today = true;
        facts.leaveDay = true;
        facts.leaveText = u"Family trip"_s;
        QTest::newRow("leave day today")
            << facts << "Annual Leave" << QStringList{"Annual Leave: Family trip"};
    }
    void derivedStatus()
    {
        QFETCH(DayFacts, facts);
        QFETCH(QString, status);
        QFETCH(QStringList, notes);
        // The global qualifier is needed because this slot's own name, derivedStatus, would
        // otherwise hide the free function inside the class.
        QCOMPARE(::derivedStatus(facts), status);
        QStringList texts;
        // The notes are built from the status just checked, so a wrong status would also show up
        // as wrong notes.
        for (const DayDetails::Note &note : DayDetails::notesFor(facts, status))
            texts.append(note.text);
        QCOMPARE(texts, notes);
    }

    void pillColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("weeklyOff");
        QTest::addColumn<DayState>("pill");
        QTest::newRow("absent") << "Absent" << false << DayState::Absent;
        // Holiday text is not a known status, so it gets no pill colour.
        QTest::newRow("holiday text") << "Eid Holiday" << false << DayState::None;
        // "Sunday Off" becomes WeeklyOff only because the weekly-off flag is passed; the text
        // alone does not decide it.
        QTest::newRow("Sunday Off") << "Sunday Off" << true << DayState::WeeklyOff;
        QTest::newRow("leave") << "Annual Leave" << false << DayState::Leave;
        QTest::newRow("future, empty") << "" << false << DayState::None;
    }
    void pillColours()
    {
        QFETCH(QString, status);
        QFETCH(bool, weeklyOff);
        QFETCH(DayState, pill);
        QCOMPARE(DayDetails::pillFor(status, weeklyOff), pill);
    }

    void aFutureAlternateWorkingDayHasNoVerdict()
    {
        // A future alternate working date has no status yet. Its single note therefore drops the "
        // - <status>" part, its marker uses the uncoloured None state, and its accessible name is
        // only the date.
        DayFacts facts = pastDay(QString());
        facts.future = facts.alternateWorkingDate = true;
        QCOMPARE(::derivedStatus(facts), QString());
        QCOMPARE(DayDetails::notesFor(facts, QString()).size(), 1);
        QCOMPARE(DayDetails::notesFor(facts, QString())[0].text, u"Working as Alternate Day"_s);
        const DayCell cell = DayCell::describe(facts);
        QCOMPARE(cell.background, DayState::None);
        QCOMPARE(cell.markers.size(), 1);
        QCOMPARE(cell.markers[0].icon, u"work_outline"_s);
        QCOMPARE(cell.markers[0].state, DayState::None); // the marker without a verdict's colour
        QCOMPARE(accessibleDayName(facts), u"3 March 2025"_s);
    }

    // Entries "type timestamp id" ("-": none); the expected order as indexes into them.
    void recordedOrder_data()
    {
        QTest::addColumn<QByteArray>("zone"); // empty: the suite's own
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("order");
        // On 2 November 2025 in New York, 01:59:40 falls in summer time and 01:01:37 falls two
        // minutes later in winter time. The wall clock would put the check-out first, so the
        // record numbers 1 then 2 keep the check-in first.
        QTest::newRow("the fall-back hour repeats: record numbers decide")
            << "America/New_York"_ba
            << QStringList{"time_in 2025-11-02T01:59:40 1", "time_out 2025-11-02T01:01:37 2"}
            << QList<int>{0, 1};
        // Expected order by id is 00:50 (1), 01:40 (2), 01:20 (3), 02:10 (4). Inside the repeated
        // hour, 01:40 comes before 01:20 because the ids say so.
        QTest::newRow("around and within the repeated hour")
            << "America/New_York"_ba
            << QStringList{"time_out 2025-11-02T02:10:00 4", "time_in 2025-11-02T01:20:00 3",
                           "time_out 2025-11-02T01:40:00 2", "time_in 2025-11-02T00:50:00 1"}
            << QList<int>{3, 2, 1, 0};
        // Id 10 belongs to 17:00 and id 11 to 09:00. Outside any repeated hour the time wins, so
        // 09:00 comes first despite its larger id.
        QTest::newRow("sent late: the time decides outside the repeated hour")
            << QByteArray()
            << QStringList{"time_out 2025-03-04T17:00:00 10", "time_in 2025-03-04T09:00:00 11"}
            << QList<int>{1, 0};
        QTest::newRow("the same second: record numbers decide")
            << QByteArray() << QStringList{"time_out 2025-03-04T09:00:00 6", "time_in 2025-03-04T09:00:00 5"}
            << QList<int>{1, 0};
        // With no ids and the same second, the sort keeps the input order.
        QTest::newRow("the same second, no numbers: the order given")
            << QByteArray() << QStringList{"time_out 2025-03-04T09:00:00 -", "time_in 2025-03-04T09:00:00 -"}
            << QList<int>{0, 1};
    }
    void recordedOrder()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, order);
        // The LocalZone object lives until the end of the test; an empty zone leaves the suite's
        // own zone in place.
        std::optional<LocalZone> local;
        if (!zone.isEmpty())
            local.emplace(zone);
        QList<LogEntry> list;
        for (const QString &text : entries) {
            LogEntry entry;
            entry.type = text.section(u' ', 0, 0);
            // Every timestamp in the table parses, so the optional is dereferenced without a
            // check.
            entry.timestamp = *DateTimeFormat::parseTimestamp(text.section(u' ', 1, 1));
            if (text.section(u' ', 2) != u"-")
                entry.id = text.section(u' ', 2).toInt();
            // The whole source line is kept in formattedTime, so the sorted list can be mapped
            // back to its table rows.
            entry.formattedTime = text;
            list.append(entry);
        }
        sortAsRecorded(list);
        QStringList sorted;
        for (const LogEntry &entry : list)
            sorted.append(*entry.formattedTime);
        QStringList expected;
        for (int index : order)
            expected.append(entries[index]);
        QCOMPARE(sorted, expected);
    }

    void accessibleNames()
    {
        DayFacts facts = pastDay(u"Present"_s);
        facts.day = QDate(2025, 3, 15);
        // The name is the date followed by ", <status>". With no status, as on a future day, it is
        // only the date.
        QCOMPARE(accessibleDayName(facts), u"15 March 2025, Present"_s);
        facts.status = QString();
        facts.future = true;
        QCOMPARE(accessibleDayName(facts), u"15 March 2025"_s);
    }

    // ---- the server's lists ------------------------------------------------------------

    void rangesExpand()
    {
        const QDate today(2025, 6, 15);
        // Each range expands to every date from from_date to to_date, both ends included. The
        // element with an empty description adds no day, so only the three Christmas dates are
        // keys.
        const auto christmas = CalendarData::schedules(
            array(R"([{"description":"Christmas Holiday","from_date":"2025-12-24","to_date":"2025-12-26"},
                      {"description":"","from_date":"2025-01-01","to_date":"2025-01-01"}])"),
            today);
        QCOMPARE(christmas.days.keys(),
                 (QList<QDate>{QDate(2025, 12, 24), QDate(2025, 12, 25), QDate(2025, 12, 26)}));
        QCOMPARE(christmas.days.value(QDate(2025, 12, 25)), u"Christmas Holiday"_s);

        // Only the Sundays of June 2025 get an entry (1, 8, 15, 22 and 29). The text is the day
        // name as sent, followed by " Off".
        const auto sundays = CalendarData::offDays(
            array(R"([{"day_off":"sunday","from_date":"2025-06-01","to_date":"2025-06-30"}])"), today);
        QCOMPARE(sundays.days.size(), 5);
        QCOMPARE(sundays.days.value(QDate(2025, 6, 29)), u"sunday Off"_s);

        // "A" covers 1–2 June and "C" covers 2–3 June; "B" is reversed and adds nothing.
        const auto later = CalendarData::schedules(
            array(R"([{"description":"A","from_date":"2025-06-01","to_date":"2025-06-02"},
                      {"description":"B","from_date":"2025-06-02","to_date":"2025-06-01"},
                      {"description":"C","from_date":"2025-06-02","to_date":"2025-06-03"}])"),
            today);
        QCOMPARE(later.days.value(QDate(2025, 6, 2)),
                 u"C"_s); // later elements win; a reversed range adds nothing

        // An element without alternate_Date adds no day. The other maps its from_date, 9 June, to
        // the alternate date's text.
        const auto alternate =
            CalendarData::alternateOffDays(array(R"([{"from_date":"2025-06-02","to_date":"2025-06-02"},
                      {"alternate_Date":"2025-06-07","from_date":"2025-06-09","to_date":"2025-06-09"}])"),
                                           today);
        QCOMPARE(alternate.days, (QMap<QDate, QString>{{QDate(2025, 6, 9), u"2025-06-07"_s}}));

        // The "APPROVED" element gives 10 and 11 June, and its empty description becomes "Annual
        // Leave". The "Pending" element adds nothing, so the map has two days.
        const auto leave = CalendarData::annualLeaveDays(
            array(
                R"([{"final_status":"APPROVED","description":"","from_date":"2025-06-10","to_date":"2025-06-11"},
                      {"final_status":"Pending","description":"x","from_date":"2025-06-12","to_date":"2025-06-12"}])"),
            today);
        QCOMPARE(leave.days.size(), 2);
        QCOMPARE(leave.days.value(QDate(2025, 6, 10)), u"Annual Leave"_s);
    }

    void badElementsStopTheWalkKeepingWhatCameBefore()
    {
        // Element "B" cannot be read, so the walk stops there. "A" is kept, "C" is never reached,
        // and the error text names the bad value.
        const auto map = CalendarData::schedules(
            array(R"([{"description":"A","from_date":"2025-06-01","to_date":"2025-06-01"},
                      {"description":"B","from_date":"June","to_date":"2025-06-02"},
                      {"description":"C","from_date":"2025-06-03","to_date":"2025-06-03"}])"),
            QDate(2025, 6, 15));
        QCOMPARE(map.days.keys(), QList<QDate>{QDate(2025, 6, 1)});
        QCOMPARE(map.error, u"FormatException: Invalid date format: June"_s);
    }

    void absurdRangesStayWithinTenYears()
    {
        const QDate today(2025, 6, 15);
        // A range running from year 1 to year 9999 is clipped to ten years either side of today,
        // 15 June 2015 to 15 June 2035, rather than expanding millions of days.
        const auto map = CalendarData::schedules(
            array(R"([{"description":"Forever","from_date":"0001-01-01","to_date":"9999-12-31"}])"), today);
        QCOMPARE(map.days.firstKey(), today.addYears(-10));
        QCOMPARE(map.days.lastKey(), today.addYears(10));
    }

    void balance_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("remaining");
        // A JSON number and numeric text are both accepted as counts.
        QTest::newRow("number and numeric text")
            << R"({"total_annual_leave":18,"remaining_annual_leave":"7"})" << 18 << 7;
        // A fractional value yields 0, whether it arrives as a number or as text.
        QTest::newRow("a fraction") << R"({"total_annual_leave":12.5,"remaining_annual_leave":"12.5"})" << 0
                                    << 0;
        QTest::newRow("missing") << "{}" << 0 << 0;
    }
    void balance()
    {
        QFETCH(QString, element);
        QFETCH(int, total);
        QFETCH(int, remaining);
        const CalendarData::Balance balance =
            CalendarData::balance(QJsonDocument::fromJson(element.toUtf8()).object());
        QCOMPARE(balance.total, total);
        QCOMPARE(balance.remaining, remaining);
    }

    // ---- the summary -------------------------------------------------------------------

    void summaryCounters()
    {
        // The counters are nested under attendance_summary. Late arrivals are split into two
        // levels.
        const QJsonObject summary = QJsonDocument::fromJson(R"({"attendance_summary":{"present_days":10,
            "absent_days":2,"holiday_days":3,"late_arrivals_level_1":1,"late_arrivals_level_2":2}})")
                                        .object();
        const QDate today(2025, 3, 5);
        // With the month equal to today's month, the heading adds "Up to" today's date. A past
        // month, such as February below, gets the plain heading.
        const MonthlySummary shown = MonthlySummary::of(today, false, summary, today);
        QCOMPARE(shown.form, MonthlySummary::Form::Counters);
        QCOMPARE(shown.heading, u"Monthly Summary \n(Up to Mar 05)"_s);
        QCOMPARE(shown.rows[3].label, u"Late Arrivals"_s);
        // The late-arrivals row adds both levels: 1 + 2 = 3.
        QCOMPARE(shown.rows[3].value, 3);
        QCOMPARE(shown.rows[3].fill, 0.3);
        QCOMPARE(shown.rows[2].fill, 0.2);
        // Working days are present plus absent, 10 + 2 = 12; holidays are not counted.
        QCOMPARE(shown.totalWorkingDays, 12);
        QCOMPARE(MonthlySummary::of(QDate(2025, 2, 1), false, summary, today).heading, u"Monthly Summary"_s);

        // With only holidays, the working days are 0. The fills stay finite: 0 for the first row
        // and 1 for the third.
        const MonthlySummary zero = MonthlySummary::of(
            today, false, QJsonDocument::fromJson(R"({"attendance_summary":{"holiday_days":4}})").object(),
            today);
        QCOMPARE(zero.totalWorkingDays, 0);
        QCOMPARE(zero.rows[0].fill, 0.0);
        QCOMPARE(zero.rows[2].fill, 1.0);
    }

    void summaryMessages_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("message");
        // April 2025 lies after today, 5 March 2025, so no data is expected for it at all.
        QTest::newRow("later month") << QDate(2025, 4, 1) << "{}"
                                     << "Future month data is not available";
        QTest::newRow("nothing") << QDate(2025, 3, 1) << "{}"
                                 << "No attendance data available for this month";
        // An attendance_summary that is an array rather than an object is a format error. This is
        // different from having no summary.
        QTest::newRow("no counters") << QDate(2025, 3, 1) << R"({"attendance_summary":[]})"
                                     << "Invalid data format received from server";
    }
    void summaryMessages()
    {
        QFETCH(QDate, month);
        QFETCH(QString, json);
        QFETCH(QString, message);
        const MonthlySummary summary = MonthlySummary::of(
            month, false, QJsonDocument::fromJson(json.toUtf8()).object(), QDate(2025, 3, 5));
        QCOMPARE(summary.form, MonthlySummary::Form::Message);
        QCOMPARE(summary.message, message);
    }
};

// Runs the suite without a GUI application object.
QTEST_GUILESS_MAIN(TestCalendarDays)
#include "tst_calendardays.moc"
