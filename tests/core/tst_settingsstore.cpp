#include "core/settingsstore.h"
#include "diagnosticscapture.h"
#include "manualclock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // Starts the probe with the settings file first, then the given arguments, and gives its
    // trimmed standard output. A probe still running after ten seconds gives a marker text that no
    // expected answer matches.
    QString runProbe(const QStringList &args)
    {
        QProcess probe;
        probe.start(QStringLiteral(SETTINGS_PROBE_PATH), QStringList{m_file} + args);
        if (!probe.waitForFinished(10000))
            return QStringLiteral("<probe did not finish>");
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_dir;
    QString m_file;

private slots:
    // QTest calls init before each test function and each data row, so each gets its own file in
    // the shared folder, named after both with spaces turned to underscores, and no row sees
    // another's keys.
    void init()
    {
        const QString name = QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
                             QString::fromLatin1(QTest::currentDataTag());
        m_file = m_dir.filePath(QString(name).replace(u' ', u'_') + u".ini");
    }

    // Each row gives the kind the probe uses, the text it writes and what a read of that kind
    // should print.
    void valueSurvivesRestartWithItsKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("text") << "text"
                              << "1234"
                              << "1234";
        QTest::newRow("text with commas and quotes") << "text"
                                                     << R"(a,b "c" =d)"
                                                     << R"(a,b "c" =d)";
        // Text that spells true stays text when read as text.
        QTest::newRow("text that looks like a flag") << "text"
                                                     << "true"
                                                     << "true";
        QTest::newRow("text with emoji") << "text"
                                         << "Good morning 🌅"
                                         << "Good morning 🌅";
        QTest::newRow("empty text") << "text"
                                    << ""
                                    << "";
        QTest::newRow("bool true") << "bool"
                                   << "true"
                                   << "true";
        QTest::newRow("bool false") << "bool"
                                    << "false"
                                    << "false";
        // A number past 32 bits comes back whole.
        QTest::newRow("64-bit integer") << "int"
                                        << "1765800000123"
                                        << "1765800000123";
        QTest::newRow("negative integer") << "int"
                                          << "-5"
                                          << "-5";
        // The probe takes list items separated by | and prints them in brackets with the same
        // separator; commas and quotes inside an item stay part of it.
        QTest::newRow("list") << "list"
                              << R"({"a":1}|{"b":"x,y"})"
                              << R"([{"a":1}|{"b":"x,y"}])";
        QTest::newRow("one-item list") << "list"
                                       << "only"
                                       << "[only]";
        QTest::newRow("empty list") << "list"
                                    << ""
                                    << "[]";
    }

    void valueSurvivesRestartWithItsKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, written);
        QFETCH(QString, readBack);
        const QString key = QStringLiteral("some_key");
        QCOMPARE(runProbe({QStringLiteral("write"), kind, key, written}), QStringLiteral("written"));
        QCOMPARE(runProbe({QStringLiteral("read"), kind, key}), readBack);
    }

    void readOfAnotherKindGivesNoValue_data()
    {
        QTest::addColumn<QString>("writtenKind");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readKind");
        QTest::newRow("text read as bool") << "text"
                                           << "yes"
                                           << "bool";
        // Text that begins with digits is not read as a number.
        QTest::newRow("text read as int") << "text"
                                          << "12abc"
                                          << "int";
        // A stored bool is not given as a number.
        QTest::newRow("bool read as int") << "bool"
                                          << "true"
                                          << "int";
        QTest::newRow("list read as text") << "list"
                                           << "a|b"
                                           << "text";
    }

    void readOfAnotherKindGivesNoValue()
    {
        QFETCH(QString, writtenKind);
        QFETCH(QString, written);
        QFETCH(QString, readKind);
        QCOMPARE(runProbe({QStringLiteral("write"), writtenKind, QStringLiteral("k"), written}),
                 QStringLiteral("written"));
        QCOMPARE(runProbe({QStringLiteral("read"), readKind, QStringLiteral("k")}), QStringLiteral("<none>"));
    }

    // With --wait the probe prints written and keeps running. Killing it then, with no chance to
    // exit normally, shows that the value was already on disk when written was printed.
    void writeSurvivesKillRightAfterIt()
    {
        QProcess writer;
        writer.start(QStringLiteral(SETTINGS_PROBE_PATH),
                     {m_file, QStringLiteral("write"), QStringLiteral("text"), QStringLiteral("employee_id"),
                      QStringLiteral("1001"), QStringLiteral("--wait")});
        QVERIFY(writer.waitForReadyRead(10000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("written"));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));
        // SIGKILL makes QProcess report a crash, so the probe did not end on its own.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QCOMPARE(runProbe({QStringLiteral("read"), QStringLiteral("text"), QStringLiteral("employee_id")}),
                 QStringLiteral("1001"));
    }

    void removeAndClear()
    {
        SettingsStore store(m_file);
        QVERIFY(store.writeString(QStringLiteral("employee_id"), QStringLiteral("7")));
        QVERIFY(store.writeStringList(QStringLiteral("offline_logins"), {QStringLiteral("{}")}));
        QVERIFY(store.writeBool(QStringLiteral("isLoggedOut"), true));

        // remove drops one key and leaves the others in place.
        QVERIFY(store.remove(QStringLiteral("isLoggedOut")));
        // A removed bool reads as false.
        QVERIFY(!store.readBool(QStringLiteral("isLoggedOut")));
        QCOMPARE(store.readString(QStringLiteral("employee_id")), QStringLiteral("7"));

        QVERIFY(store.clear());
        QVERIFY(store.keys().isEmpty());
        // A fresh process finds no list, so clear reached the file and did not just empty the
        // store in memory.
        QCOMPARE(runProbe({QStringLiteral("read"), QStringLiteral("list"), QStringLiteral("offline_logins")}),
                 QStringLiteral("<none>"));
    }

    void severalKeysInOneWrite()
    {
        SettingsStore store(m_file);
        // One call writes values of three kinds, and each reads back with its own kind in another
        // process.
        QVERIFY(store.writeAll({{QStringLiteral("employeeId"), QStringLiteral("7")},
                                {QStringLiteral("isTimeInMarked"), true},
                                {QStringLiteral("big"), qint64(1) << 40}}));
        QCOMPARE(runProbe({QStringLiteral("read"), QStringLiteral("text"), QStringLiteral("employeeId")}),
                 QStringLiteral("7"));
        QCOMPARE(runProbe({QStringLiteral("read"), QStringLiteral("bool"), QStringLiteral("isTimeInMarked")}),
                 QStringLiteral("true"));
        // 1 << 40 is 1099511627776, past 32 bits.
        QCOMPARE(runProbe({QStringLiteral("read"), QStringLiteral("int"), QStringLiteral("big")}),
                 QStringLiteral("1099511627776"));
    }

    // Contents the store cannot read, from no setting at all to one bad line among good ones.
    void unreadableFileIsMovedAsideOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a word") << QByteArray("garbage");
        QTest::newRow("binary") << QByteArray("\xff\xd8\xff\xe0 JFIF\x00\x01", 10);
        QTest::newRow("unclosed group") << QByteArray("[General\nemployee_id=1001\n");
        QTest::newRow("one bad line") << QByteArray("employee_id=1001\nnot a setting\n");
    }

    void unreadableFileIsMovedAsideOnce()
    {
        QFETCH(QByteArray, content);
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 5, 9)));
        // The aside name ends in the ManualClock time written as year, month and day, a dash, then
        // hours, minutes and seconds.
        const QString aside = m_file + u".unreadable-20260302-080509";
        DiagnosticsCapture printed;

        SettingsStore store(m_file);
        // Opening prints exactly one line naming the file, where it was kept and that settings
        // start empty.
        QCOMPARE(printed.lines(), QStringList{u"Settings file " + m_file + u" could not be read; kept as " +
                                              aside + u", starting with empty settings"});
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The moved file keeps the unreadable bytes unchanged.
        QCOMPARE(kept.readAll(), content);
        QVERIFY(store.keys().isEmpty());
        // A file moved aside counts as handled, so problem() stays empty and writes go ahead.
        QCOMPARE(store.problem(), QString());
        QVERIFY(store.writeString(QStringLiteral("employee_id"), QStringLiteral("2002")));
        QVERIFY(store.writeBool(QStringLiteral("isLoggedOut"), true));
        // Later writes print nothing more; the move happens once, not on each write.
        QCOMPARE(printed.lines().size(), 1);
        // The new file holds only what was written after the move.
        QCOMPARE(runProbe({QStringLiteral("read"), QStringLiteral("text"), QStringLiteral("employee_id")}),
                 QStringLiteral("2002"));
    }

    void unwritableFileIsReportedNotThrown()
    {
        // A file where the folder should be: not even root can write below it.
        const QString notAFolder = m_dir.filePath(QStringLiteral("plain-file"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The store is still built, and problem() already says why it cannot write.
        SettingsStore store(notAFolder + u"/settings.ini");
        QVERIFY(!store.problem().isEmpty());
        // A write reports failure by returning false, and the problem text stays set.
        QVERIFY(!store.writeString(QStringLiteral("k"), QStringLiteral("v")));
        QVERIFY(!store.problem().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
