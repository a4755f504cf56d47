/*
 * Checks the date and time helpers three ways: formatting a moment with pattern letters, writing a
 * moment as a timestamp with milliseconds, and reading timestamp text back into a local moment or
 * nothing. Each data function feeds rows to its slot through QFETCH, so every row runs as its own
 * case. In the parse table, an invalid expected moment stands for text that must give no value.
 */
#include "core/datetimeformat.h"

#include <QTest>

class TestDateTimeFormat : public QObject
{
    Q_OBJECT

private slots:
    void ldmlPatterns_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // The three moments are chosen to expose edge cases: morning has one-digit month, day,
        // hour, minute and second to show zero padding; afternoon is past noon for the 12-hour
        // rows; midnight has hour 0.
        const QDateTime morning(QDate(2026, 3, 5), QTime(9, 7, 3));
        const QDateTime afternoon(QDate(2026, 12, 15), QTime(13, 45, 9));
        const QDateTime midnight(QDate(2026, 1, 1), QTime(0, 0, 0));
        QTest::newRow("wire date") << morning << "yyyy-MM-dd"
                                   << "2026-03-05";
        QTest::newRow("key date") << morning << "yyyyMMdd"
                                  << "20260305";
        QTest::newRow("weekday") << afternoon << "EEEE"
                                 << "Tuesday";
        QTest::newRow("month and year") << afternoon << "MMMM yyyy"
                                        << "December 2026";
        QTest::newRow("day month year") << morning << "dd MMM yyyy"
                                        << "05 Mar 2026";
        QTest::newRow("short month and day") << morning << "MMM dd"
                                             << "Mar 05";
        // With "hh" and "a", hour 13 becomes "01" followed by "PM".
        QTest::newRow("12-hour afternoon") << afternoon << "hh:mm:ss a"
                                           << "01:45:09 PM";
        // Hour 0 on the 12-hour clock is written "12" with "AM", not "00".
        QTest::newRow("12-hour midnight") << midnight << "hh:mm:ss a"
                                          << "12:00:00 AM";
        QTest::newRow("24-hour") << afternoon << "HH:mm:ss"
                                 << "13:45:09";
        // Text inside single quotes is copied as it stands, and the quotes themselves are dropped.
        QTest::newRow("quoted text") << morning << "'at' HH:mm"
                                     << "at 09:07";
    }

    void ldmlPatterns()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(DateTimeFormat::format(moment, pattern), expected);
    }

    void timestampText()
    {
        // Milliseconds are always written with three digits: 120 gives ".120", and 0 still gives
        // ".000".
        QCOMPARE(DateTimeFormat::toTimestampText(QDateTime(QDate(2026, 12, 15), QTime(8, 3, 7, 120))),
                 QStringLiteral("2026-12-15T08:03:07.120"));
        QCOMPARE(DateTimeFormat::toTimestampText(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 0))),
                 QStringLiteral("2026-12-15T23:59:59.000"));
    }

    void parseTimestamp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2026, 12, 15);
        QTest::newRow("milliseconds") << "2026-12-15T08:03:07.120" << QDateTime(day, QTime(8, 3, 7, 120));
        // Digits past the third are dropped rather than rounded, so ".120999" reads as 120 ms, not
        // 121.
        QTest::newRow("microseconds truncated")
            << "2026-12-15T08:03:07.120999" << QDateTime(day, QTime(8, 3, 7, 120));
        // A space may stand in for the "T", a missing seconds field reads as 0, and a bare date
        // reads as midnight.
        QTest::newRow("space for T") << "2026-12-15 08:03:07" << QDateTime(day, QTime(8, 3, 7));
        QTest::newRow("no seconds") << "2026-12-15T08:03" << QDateTime(day, QTime(8, 3));
        QTest::newRow("date only") << "2026-12-15" << QDateTime(day, QTime(0, 0));
        // "Z" and "+02:00" are converted to local time; 08:03:07 at +02:00 is 06:03:07 UTC.
        QTest::newRow("UTC is made local")
            << "2026-12-15T08:03:07Z" << QDateTime(day, QTime(8, 3, 7), Qt::UTC).toLocalTime();
        QTest::newRow("offset is made local")
            << "2026-12-15T08:03:07+02:00" << QDateTime(day, QTime(6, 3, 7), Qt::UTC).toLocalTime();
        QTest::newRow("garbage") << "yesterday" << QDateTime();
        // A well-shaped string with an impossible month yields no value instead of a rolled-over
        // date.
        QTest::newRow("month 13") << "2026-13-15T08:00:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    void parseTimestamp()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = DateTimeFormat::parseTimestamp(text);
        // Presence of a value must match the validity of the expected moment, and the two are
        // compared only when a value exists.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }
};

QTEST_GUILESS_MAIN(TestDateTimeFormat)
#include "tst_datetimeformat.moc"
