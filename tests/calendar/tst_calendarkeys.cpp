/*
 * Checks how the per-employee settings keys add the employee id, and how the legacy attendance key
 * adds the day as yyyyMMdd, for example 20260305 for 5 March 2026.
 */
#include "calendar/calendarkeys.h"

#include <QTest>

class TestCalendarKeys : public QObject
{
    Q_OBJECT

private slots:
    void composedKeys()
    {
        const QDate day(2026, 3, 5);
        QCOMPARE(SettingsKeys::todayEntriesDate(QStringLiteral("7")), QStringLiteral("today_entries_date_7"));
        QCOMPARE(SettingsKeys::todayEntries(QStringLiteral("7")), QStringLiteral("today_entries_7"));
        QCOMPARE(SettingsKeys::todayAttendance(QStringLiteral("7")), QStringLiteral("today_attendance_7"));
        QCOMPARE(SettingsKeys::legacyAttendance(day), QStringLiteral("attendance_20260305"));
    }
};

QTEST_GUILESS_MAIN(TestCalendarKeys)
#include "tst_calendarkeys.moc"
