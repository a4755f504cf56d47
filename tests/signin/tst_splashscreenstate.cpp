/*
 * Tests how the splash screen picks the first screen from what a settings store holds, and what it
 * leaves in the store afterwards. Each table row writes a set of keys into a fresh settings file
 * and runs checkInitialAppState with a ManualClock fixed at now. It then compares the chosen
 * screen and the whole store content with the expected values. A second test captures the
 * diagnostic lines printed while a garbled expiry is read.
 */
#include "account/accountstore.h"
#include "core/diagnostics.h"
#include "core/settingsstore.h"
#include "manualclock.h"
#include "signin/session.h"
#include "signin/signinkeys.h"
#include "signin/splashscreenstate.h"

#include <QTemporaryDir>
#include <QTest>

using Values = QVariantMap; // key -> QString / bool / qint64 as stored

// Registered so that QTest table columns can hold a FirstScreen.
Q_DECLARE_METATYPE(FirstScreen)

namespace {
// Shared by the table rows and the clocks, so every expiry in a row is set relative to the same
// moment.
const QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 0));

// Writes each value by its variant type: bool and qint64 use their typed writers and anything else
// is written as text, so rows must give numbers as qint64 to store them as numbers.
void store(SettingsStore &settings, const Values &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().typeId() == QMetaType::Bool)
            settings.writeBool(it.key(), it.value().toBool());
        else if (it.value().typeId() == QMetaType::LongLong)
            settings.writeInt(it.key(), it.value().toLongLong());
        else
            settings.writeString(it.key(), it.value().toString());
    }
}

// Reads each key back by trying bool, then int, then string, so the map can be compared with a
// Values built the same way as the rows.
Values contents(const SettingsStore &settings)
{
    Values values;
    for (const QString &key : settings.keys()) {
        if (const auto flag = settings.readBool(key))
            values.insert(key, *flag);
        else if (const auto number = settings.readInt(key))
            values.insert(key, *number);
        else
            values.insert(key, settings.readString(key).value_or(QString()));
    }
    return values;
}

QString at(const QDateTime &moment)
{
    // ISO text with milliseconds, the form in which rows give session_expiry.
    return moment.toString(Qt::ISODateWithMs);
}
} // namespace

class TestSplashScreenState : public QObject
{
    Q_OBJECT

private slots:
    void routing_data()
    {
        QTest::addColumn<Values>("before");
        QTest::addColumn<FirstScreen>("screen");
        QTest::addColumn<Values>("after");

        // identity holds only who the user is; valid adds a token and an expiry an hour ahead, and
        // active adds the two session flags.
        const Values identity{{SettingsKeys::employeeId, QStringLiteral("1001")},
                              {SettingsKeys::username, QStringLiteral("alice")}};
        Values valid = identity;
        valid.insert(SettingsKeys::sessionToken, QStringLiteral("tok"));
        valid.insert(SettingsKeys::sessionExpiry, at(now.addSecs(3600)));
        Values active = valid;
        active.insert(SettingsKeys::sessionActive, true);
        active.insert(SettingsKeys::isLoggedOut, false);
        const auto with = [](Values values, const QString &key, const QVariant &value) {
            values.insert(key, value);
            return values;
        };
        const auto without = [](Values values, const QString &key) {
            values.remove(key);
            return values;
        };

        QTest::newRow("empty store") << Values{} << FirstScreen::Login << Values{};
        // An empty employee id wipes every key and leads to the login screen, even with an active
        // session.
        QTest::newRow("empty employee_id clears everything")
            << with(active, SettingsKeys::employeeId, QString()) << FirstScreen::Login << Values{};
        QTest::newRow("valid active session") << active << FirstScreen::Calendar << active;
        // A missing isLoggedOut counts as not logged out, and routing does not write it.
        QTest::newRow("valid active session, isLoggedOut missing")
            << without(active, SettingsKeys::isLoggedOut) << FirstScreen::Calendar
            << without(active, SettingsKeys::isLoggedOut);
        QTest::newRow("after a logout: session_active false")
            << with(with(active, SettingsKeys::sessionActive, false), SettingsKeys::isLoggedOut, true)
            << FirstScreen::Lock
            << with(with(active, SettingsKeys::sessionActive, false), SettingsKeys::isLoggedOut, true);
        QTest::newRow("valid session, isLoggedOut true")
            << with(active, SettingsKeys::isLoggedOut, true) << FirstScreen::Lock
            << with(active, SettingsKeys::isLoggedOut, true);
        // An expiry exactly at now is not valid: the session must end strictly later. Routing then
        // sets isLoggedOut to true.
        QTest::newRow("expiry equal to now is invalid")
            << with(active, SettingsKeys::sessionExpiry, at(now)) << FirstScreen::Lock
            << with(with(active, SettingsKeys::sessionExpiry, at(now)), SettingsKeys::isLoggedOut, true);
        // With no session keys at all, routing goes to the lock screen and adds isLoggedOut true.
        QTest::newRow("after a sign-in: no session keys")
            << identity << FirstScreen::Lock << with(identity, SettingsKeys::isLoggedOut, true);
        QTest::newRow("after a check-out: session keys removed")
            << with(with(identity, SettingsKeys::sessionActive, false), SettingsKeys::isLoggedOut, true)
            << FirstScreen::Lock
            << with(with(identity, SettingsKeys::sessionActive, false), SettingsKeys::isLoggedOut, true);
        // When session_expiry is absent, the legacy millisecond timestamp decides; one millisecond
        // ahead is enough for the calendar.
        QTest::newRow("token without expiry, legacy timestamp in the future")
            << with(without(active, SettingsKeys::sessionExpiry), SettingsKeys::sessionExpiryTimestamp,
                    qint64(now.toMSecsSinceEpoch() + 1))
            << FirstScreen::Calendar
            << with(without(active, SettingsKeys::sessionExpiry), SettingsKeys::sessionExpiryTimestamp,
                    qint64(now.toMSecsSinceEpoch() + 1));
        QTest::newRow("token without expiry and no legacy timestamp")
            << without(active, SettingsKeys::sessionExpiry) << FirstScreen::Lock
            << with(without(active, SettingsKeys::sessionExpiry), SettingsKeys::isLoggedOut, true);
        // An unparsable expiry also falls back to the legacy timestamp, here one minute ahead.
        QTest::newRow("unparsable expiry, legacy timestamp in the future")
            << with(with(active, SettingsKeys::sessionExpiry, QStringLiteral("not a date")),
                    SettingsKeys::sessionExpiryTimestamp, qint64(now.toMSecsSinceEpoch() + 60000))
            << FirstScreen::Calendar
            << with(with(active, SettingsKeys::sessionExpiry, QStringLiteral("not a date")),
                    SettingsKeys::sessionExpiryTimestamp, qint64(now.toMSecsSinceEpoch() + 60000));
        // A legacy timestamp equal to now is not valid; routing removes it and sets isLoggedOut.
        QTest::newRow("legacy timestamp equal to now is removed")
            << with(without(active, SettingsKeys::sessionToken), SettingsKeys::sessionExpiryTimestamp,
                    qint64(now.toMSecsSinceEpoch()))
            << FirstScreen::Lock
            << with(without(active, SettingsKeys::sessionToken), SettingsKeys::isLoggedOut, true);
    }

    void routing()
    {
        QFETCH(Values, before);
        QFETCH(FirstScreen, screen);
        QFETCH(Values, after);

        // Must outlive checkInitialAppState, which takes no clock and so reads the one in scope.
        const ManualClock clock(now);
        QTemporaryDir dir;
        SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
        store(settings, before);

        // The account store and session are built on the same settings object, so every part reads
        // and changes the same keys.
        QCOMPARE(SplashScreenState(settings, AccountStore(settings, QString()), Session(settings))
                     .checkInitialAppState(),
                 screen);
        // Comparing the whole store catches keys that were added or removed as well as changed
        // ones.
        QCOMPARE(contents(settings), after);
    }

    void diagnosticLines()
    {
        const ManualClock clock(now);
        QTemporaryDir dir;
        SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
        store(settings, {{SettingsKeys::employeeId, QStringLiteral("1001")},
                         {SettingsKeys::sessionToken, QStringLiteral("tok")},
                         {SettingsKeys::sessionExpiry, QStringLiteral("garbled")}});
        QStringList lines;
        const Diagnostics::ScopedListener listener([&lines](const QString &line) { lines.append(line); });
        SplashScreenState(settings, AccountStore(settings, QString()), Session(settings))
            .checkInitialAppState();
        // The parse error is printed first, before the three state lines.
        QCOMPARE(lines,
                 QStringList({QStringLiteral("Error parsing session_expiry: Invalid date format: garbled"),
                              QStringLiteral("employeeId: 1001"), QStringLiteral("isLoggedOut: false"),
                              QStringLiteral("hasValidSession: false")}));
    }
};

QTEST_GUILESS_MAIN(TestSplashScreenState)
#include "tst_splashscreenstate.moc"
