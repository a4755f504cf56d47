/*
 * Tests AttendanceLocalState, which keeps an employee's last tap type and timestamp for each day
 * in a SettingsStore, under keys built by SettingsKeys. From those it derives the button state and
 * a one-minute cooldown, with the current time set by a ManualClock. A time_in counts as too
 * recent for 30 minutes, and a time_out leads back to check-in. Only today's keys matter, and
 * reconcileFromServer overwrites them only with a strictly newer server tap, or over stored data
 * it cannot read. Each test gets a fresh settings file (s1.ini, s2.ini, ...) in one temporary
 * folder.
 */
#include "attendance/attendancekeys.h"
#include "attendance/attendancelocalstate.h"
#include "core/settingsstore.h"
#include "manualclock.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
const QString employee = QStringLiteral("E001");
}

class TestAttendanceLocalState : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    // Incremented in init so each test's file name differs.
    int m_n = 0;

private slots:
    void init()
    {
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("s%1.ini").arg(++m_n)));
    }
    void cleanup() { m_store.reset(); }

    void keys()
    {
        // The key is a fixed prefix, the employee ID verbatim (space included) and the date as
        // yyyyMMdd.
        QCOMPARE(SettingsKeys::attStateLastType(QStringLiteral("E 1"), QDate(2025, 3, 4)),
                 QStringLiteral("att_state_last_type_E 1_20250304"));
        QCOMPARE(SettingsKeys::attStateLastTs(QStringLiteral("E 1"), QDate(2025, 3, 4)),
                 QStringLiteral("att_state_last_ts_E 1_20250304"));
        QCOMPARE(SettingsKeys::dayKeyText(QDate(2025, 3, 4)), QStringLiteral("20250304"));
        // An empty employee ID still composes.
        QCOMPARE(SettingsKeys::attStateLastType(QStringLiteral("1001"), QDate(2026, 3, 5)),
                 QStringLiteral("att_state_last_type_1001_20260305"));
        // With QString() the two underscores end up side by side.
        QCOMPARE(SettingsKeys::attStateLastTs(QString(), QDate(2026, 3, 5)),
                 QStringLiteral("att_state_last_ts__20260305"));
    }

    void noEntryToday()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        // Without keys for today, the state is canCheckIn and there is no cooldown.
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckIn);
        QVERIFY(!AttendanceLocalState::isWithinCooldown(*m_store, employee));
    }

    // Boundaries: the cooldown holds below 60 000 ms and ends at exactly 60 000. The state stays
    // checkedInTooRecent below 30 minutes and turns to canCheckOut at exactly 30 minutes.
    void cooldownAndThirtyMinutes_data()
    {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("cooldown");
        QTest::addColumn<AttendanceButtonState>("state");
        QTest::newRow("at once") << qint64(0) << true << AttendanceButtonState::checkedInTooRecent;
        QTest::newRow("59 s") << qint64(59'000) << true << AttendanceButtonState::checkedInTooRecent;
        QTest::newRow("59.999 s") << qint64(59'999) << true << AttendanceButtonState::checkedInTooRecent;
        QTest::newRow("60 s") << qint64(60'000) << false << AttendanceButtonState::checkedInTooRecent;
        QTest::newRow("61 s") << qint64(61'000) << false << AttendanceButtonState::checkedInTooRecent;
        QTest::newRow("29:59.999") << qint64(30 * 60'000 - 1) << false
                                   << AttendanceButtonState::checkedInTooRecent;
        QTest::newRow("30 min") << qint64(30 * 60'000) << false << AttendanceButtonState::canCheckOut;
        QTest::newRow("3 h") << qint64(3 * 3600'000) << false << AttendanceButtonState::canCheckOut;
    }
    void cooldownAndThirtyMinutes()
    {
        QFETCH(qint64, afterMs);
        QFETCH(bool, cooldown);
        QFETCH(AttendanceButtonState, state);
        // A start at 250 ms checks that milliseconds are stored and counted.
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(9, 0, 0, 250)));
        QVERIFY(AttendanceLocalState::recordTap(*m_store, employee, QStringLiteral("time_in")));
        QCOMPARE(*m_store->readString(QStringLiteral("att_state_last_type_E001_20250304")),
                 QStringLiteral("time_in"));
        QCOMPARE(*m_store->readString(QStringLiteral("att_state_last_ts_E001_20250304")),
                 QStringLiteral("2025-03-04T09:00:00.250"));
        clock.advanceMs(afterMs);
        QCOMPARE(AttendanceLocalState::isWithinCooldown(*m_store, employee), cooldown);
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), state);
    }

    void checkOutGivesCheckIn()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(17, 0)));
        // A time_out turns the state back to canCheckIn.
        QVERIFY(AttendanceLocalState::recordTap(*m_store, employee, QStringLiteral("time_out")));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckIn);
        // The cooldown looks at any last tap.
        QVERIFY(AttendanceLocalState::isWithinCooldown(*m_store, employee));
    }

    // An unreadable time counts as long ago: time_in still gives canCheckOut, with no cooldown.
    void garbledTimestamp()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        m_store->writeString(SettingsKeys::attStateLastType(employee, QDate(2025, 3, 4)),
                             QStringLiteral("time_in"));
        m_store->writeString(SettingsKeys::attStateLastTs(employee, QDate(2025, 3, 4)),
                             QStringLiteral("09:00 yesterday"));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckOut);
        QVERIFY(!AttendanceLocalState::isWithinCooldown(*m_store, employee));
        m_store->writeString(SettingsKeys::attStateLastType(employee, QDate(2025, 3, 4)),
                             QStringLiteral("something"));
        // A type other than time_in gives canCheckIn.
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckIn);
    }

    // A clock moved back makes the elapsed time negative, which counts as both within the cooldown
    // and too recent.
    void clockSetBack()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
        QVERIFY(AttendanceLocalState::recordTap(*m_store, employee, QStringLiteral("time_in")));
        clock.set(QDateTime(QDate(2025, 3, 4), QTime(8, 0))); // two hours back
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee),
                 AttendanceButtonState::checkedInTooRecent);
        QVERIFY(AttendanceLocalState::isWithinCooldown(*m_store, employee));
        // 10:01 is exactly 60 s after the tap, so the cooldown has ended but the state is still
        // too recent until 10:30.
        clock.set(QDateTime(QDate(2025, 3, 4), QTime(10, 1)));
        QVERIFY(!AttendanceLocalState::isWithinCooldown(*m_store, employee));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee),
                 AttendanceButtonState::checkedInTooRecent);
        clock.set(QDateTime(QDate(2025, 3, 4), QTime(10, 30)));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckOut);
    }

    // The server tap at 17:00 is older than the local 17:05 one, so nothing changes.
    void reconcileOnlyMovesForward()
    {
        const QDate day(2025, 3, 4);
        ManualClock clock(QDateTime(day, QTime(17, 5)));
        QVERIFY(AttendanceLocalState::recordTap(*m_store, employee, QStringLiteral("time_in")));
        clock.set(QDateTime(day, QTime(17, 20)));
        AttendanceLocalState::reconcileFromServer(*m_store, employee, QDateTime(day, QTime(17, 0)),
                                                  QStringLiteral("time_out"));
        QCOMPARE(*m_store->readString(SettingsKeys::attStateLastType(employee, day)),
                 QStringLiteral("time_in"));
        QCOMPARE(*m_store->readString(SettingsKeys::attStateLastTs(employee, day)),
                 QStringLiteral("2025-03-04T17:05:00.000"));
        // Equal is not newer either.
        AttendanceLocalState::reconcileFromServer(*m_store, employee, QDateTime(day, QTime(17, 5)),
                                                  QStringLiteral("time_out"));
        QCOMPARE(*m_store->readString(SettingsKeys::attStateLastType(employee, day)),
                 QStringLiteral("time_in"));

        // 17:10 is newer, so both type and time are replaced, and time_out gives canCheckIn.
        AttendanceLocalState::reconcileFromServer(*m_store, employee, QDateTime(day, QTime(17, 10)),
                                                  QStringLiteral("time_out"));
        QCOMPARE(*m_store->readString(SettingsKeys::attStateLastType(employee, day)),
                 QStringLiteral("time_out"));
        QCOMPARE(*m_store->readString(SettingsKeys::attStateLastTs(employee, day)),
                 QStringLiteral("2025-03-04T17:10:00.000"));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckIn);
    }

    void reconcileGarbledOrMissingIsOverwritten()
    {
        const QDate day(2025, 3, 4);
        ManualClock clock(QDateTime(day, QTime(12, 0)));
        // Only the time is stored, and it cannot be parsed; the type key is missing.
        m_store->writeString(SettingsKeys::attStateLastTs(employee, day), QStringLiteral("nonsense"));
        AttendanceLocalState::reconcileFromServer(*m_store, employee, QDateTime(day, QTime(8, 0)),
                                                  QStringLiteral("time_in"));
        QCOMPARE(*m_store->readString(SettingsKeys::attStateLastType(employee, day)),
                 QStringLiteral("time_in"));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckOut);
    }

    // A server tap from yesterday is written under yesterday's keys and leaves today's empty.
    void reconcileYesterdayLeavesToday()
    {
        const QDate today(2025, 3, 4);
        ManualClock clock(QDateTime(today, QTime(9, 0)));
        AttendanceLocalState::reconcileFromServer(
            *m_store, employee, QDateTime(today.addDays(-1), QTime(17, 0)), QStringLiteral("time_in"));
        QCOMPARE(*m_store->readString(SettingsKeys::attStateLastType(employee, today.addDays(-1))),
                 QStringLiteral("time_in"));
        QVERIFY(!m_store->readString(SettingsKeys::attStateLastType(employee, today)));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckIn);
    }

    // The tap is stored under 4 March keys; at 00:00:05 on 5 March only 5 March keys are read, so
    // 15 s later there is neither cooldown nor a checked-in state.
    void tapBeforeMidnightReadAfter()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(23, 59, 50)));
        QVERIFY(AttendanceLocalState::recordTap(*m_store, employee, QStringLiteral("time_in")));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee),
                 AttendanceButtonState::checkedInTooRecent);
        clock.set(QDateTime(QDate(2025, 3, 5), QTime(0, 0, 5)));
        QCOMPARE(AttendanceLocalState::readState(*m_store, employee), AttendanceButtonState::canCheckIn);
        QVERIFY(!AttendanceLocalState::isWithinCooldown(*m_store, employee));
    }

    void failedTapMemoryIsReported()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        // A file where the folder should be: the store cannot be written.
        const QString notAFolder = m_dir.filePath(QStringLiteral("plain-file"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SettingsStore unwritable(notAFolder + u"/settings.ini");
        // recordTap reports the failed write by returning false.
        QVERIFY(!AttendanceLocalState::recordTap(unwritable, employee, QStringLiteral("time_in")));
    }

    void employeesAreSeparate()
    {
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        QVERIFY(AttendanceLocalState::recordTap(*m_store, employee, QStringLiteral("time_in")));
        // E002 has no keys of its own, so E001's tap does not affect it.
        QCOMPARE(AttendanceLocalState::readState(*m_store, QStringLiteral("E002")),
                 AttendanceButtonState::canCheckIn);
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestAttendanceLocalState)
#include "tst_attendancelocalstate.moc"
