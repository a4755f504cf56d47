/*
 * Tests AttendanceDatabase against a real SQLite file in a fresh temporary data folder for each
 * test, with a FaultyAccessGate that can delay or fail its access. Each test awaits the database's
 * coroutines and checks the results two ways: through the object, and through a separate
 * connection that scalar and outsideExec open on the same file. DiagnosticsCapture gathers the
 * messages the database emits, so a test can tell which path was taken, such as create versus
 * upgrade, or retry versus pass-on. init builds the folder, the gate and the database in that
 * order, and cleanup destroys the database before the gate it was handed.
 */
#include "attendance/attendancedatabase.h"
#include "awaittask.h"
#include "core/datetimeformat.h"
#include "diagnosticscapture.h"
#include "faultyaccessgate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class TestAttendanceDatabase : public QObject
{
    Q_OBJECT

private:
    // Root for the whole run; each test gets its own subfolder in m_data, so no file carries over
    // from one test to the next.
    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<FaultyAccessGate> m_gate;
    std::unique_ptr<AttendanceDatabase> m_db;

    // The id is left empty for the database to assign, and synced defaults to false so the row
    // counts as unsynced.
    static AttendanceRecord record(const QString &type, const QDateTime &moment, bool synced = false)
    {
        return {std::nullopt, QStringLiteral("E001"), type, moment, synced};
    }
    // A second, independent connection to the file, as another program would have.
    QVariant scalar(const QString &sql)
    {
        // Stays an invalid QVariant when the open fails, the query fails or no row comes back.
        QVariant value;
        {
            // The fixed connection name must be removed before the next call adds it again, which
            // is why removeDatabase follows each use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
            db.setDatabaseName(QDir(m_data->path()).filePath(AttendanceDatabase::fileName));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(sql) && query.next())
                    value = query.value(0);
            }
        }
        // Called after the inner block so the QSqlDatabase and QSqlQuery handles are already
        // destroyed; Qt warns when a connection is removed while still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("outside"));
        return value;
    }
    bool outsideExec(const QString &sql)
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
            db.setDatabaseName(QDir(m_data->path()).filePath(AttendanceDatabase::fileName));
            // Short-circuits: a failed open skips exec, and any rows a statement returns are
            // discarded.
            ok = db.open() && QSqlQuery(db).exec(sql);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outside"));
        return ok;
    }

private slots:
    void init()
    {
        // The XXXXXX part is replaced with random characters, giving each test a distinct folder
        // under m_dir.
        m_data = std::make_unique<QTemporaryDir>(m_dir.filePath(QStringLiteral("dataXXXXXX")));
        QVERIFY(m_data->isValid());
        m_gate = std::make_unique<FaultyAccessGate>();
        // The database keeps the gate pointer, so the gate must outlive it.
        m_db = std::make_unique<AttendanceDatabase>(m_data->path(), m_gate.get());
    }
    void cleanup()
    {
        // Reset first because m_db holds a raw pointer to the gate.
        m_db.reset();
        m_gate.reset();
    }

    void fileLivesInTheDataFolderNotTheCurrentDirectory()
    {
        DiagnosticsCapture diagnostics;
        const auto db = await((*m_db).database());
        QVERIFY(db.ok());
        QCOMPARE(
            QFileInfo(db.value->databaseName()).absoluteFilePath(),
            QFileInfo(QDir(m_data->path()).filePath(QStringLiteral("attendance.db"))).absoluteFilePath());
        // Checks that a relative file name was not resolved against the working directory.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("attendance.db"))));
        QVERIFY(diagnostics.has(QStringLiteral("Database table created successfully")));
        QVERIFY(diagnostics.has(QStringLiteral("Database opened successfully and is working")));
    }

    void createStatementIsExact()
    {
        // Compared character for character, newlines included.
        const QString expected = QStringLiteral("CREATE TABLE IF NOT EXISTS attendance(\n"
                                                "id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                                "employee_id TEXT NOT NULL,\n"
                                                "type TEXT NOT NULL,\n"
                                                "timestamp TEXT NOT NULL,\n"
                                                "is_synced INTEGER NOT NULL\n"
                                                ")");
        QCOMPARE(AttendanceDatabase::createStatement, expected);
        // The first call creates the table. SQLite then stores the statement without "IF NOT
        // EXISTS " and with the closing parenthesis moved after the added column, which gives the
        // text compared below.
        QVERIFY(await((*m_db).database()).ok());
        // The "being sent" column is added to it the way a file of the first version gets it.
        QCOMPARE(scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'attendance'")).toString(),
                 expected.chopped(1).replace(QStringLiteral("IF NOT EXISTS "), QString()) +
                     QStringLiteral(", sending INTEGER NOT NULL DEFAULT 0)"));
        // A newly created file ends at the same user_version as an upgraded one.
        QCOMPARE(scalar(QStringLiteral("PRAGMA user_version")).toInt(), 2);
    }

    // m_db has not opened the file yet, so the outside statements below build it from scratch.
    void fileOfTheFirstVersionIsUpgraded()
    {
        // attendance.db as the first version left it: one row sent, one waiting.
        QVERIFY(outsideExec(AttendanceDatabase::createStatement));
        QVERIFY(outsideExec(QStringLiteral("INSERT INTO attendance (employee_id, type, timestamp, is_synced) "
                                           "VALUES ('E001', 'time_in', '2025-01-02T08:00:00.000', 1)")));
        QVERIFY(outsideExec(QStringLiteral("INSERT INTO attendance (employee_id, type, timestamp, is_synced) "
                                           "VALUES ('E001', 'time_out', '2025-01-02T17:00:00.000', 0)")));
        // user_version 1 marks a file of the first schema, which lacks the sending column.
        QVERIFY(outsideExec(QStringLiteral("PRAGMA user_version = 1")));

        DiagnosticsCapture diagnostics;
        AttendanceDatabase &db = *m_db;
        // This first call opens and upgrades the file; only row 2, with is_synced 0, comes back.
        const auto waiting = await(db.getUnsyncedRecords());
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(*waiting[0].id, 2);
        // Existing rows get the column default of 0.
        QVERIFY(!waiting[0].isBeingSent);
        QVERIFY(diagnostics.has(QStringLiteral("Database table upgraded: column sending added")));
        QVERIFY(!diagnostics.has(QStringLiteral("Database table created successfully")));
        QCOMPARE(scalar(QStringLiteral("PRAGMA user_version")).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM attendance")).toInt(), 2);

        // Returns the number of rows changed: one row, id 2.
        QCOMPARE(await(db.markAsBeingSent(2)), 1);
        QVERIFY(await(db.getUnsyncedRecords()).value(0).isBeingSent);
        // The next start finds it current.
        m_db = std::make_unique<AttendanceDatabase>(m_data->path(), m_gate.get());
        diagnostics.clear();
        QVERIFY(await((*m_db).getUnsyncedRecords()).value(0).isBeingSent);
        // user_version is already 2, so no upgrade message appears at all.
        QVERIFY(!diagnostics.hasPrefix(QStringLiteral("Database table upgraded")));
    }

    void opensInWalWithFullSync()
    {
        const auto db = await((*m_db).database());
        QVERIFY(db.ok());
        QSqlQuery query(*db.value);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
        // Read on the test's own handle to the database's connection.
        QCOMPARE(query.value(0).toInt(), 2); // FULL

        // The synced mark's own commit may wait for the next one; the taps after it may not.
        QVERIFY(await((*m_db).insertRecord(record(QStringLiteral("time_in"), QDateTime::currentDateTime())))
                    .ok());
        // Returns one changed row for id 1.
        QCOMPARE(await((*m_db).markAsSynced(1)), 1);
        // Read again after the mark: the connection is back at FULL for the taps that follow.
        QVERIFY(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
        QCOMPARE(query.value(0).toInt(), 2);
    }

    void tenCallersDuringOneOpenShareIt()
    {
        // The delay keeps the first open in progress while all ten calls start.
        m_gate->setOpenDelay(50ms);
        std::vector<QCoro::Task<DbResult<QSqlDatabase>>> tasks;
        for (int i = 0; i < 10; ++i)
            tasks.push_back((*m_db).database());
        QStringList names;
        for (auto &task : tasks) {
            // waitFor runs the event loop until this task ends; later tasks may already have
            // finished by then.
            const auto result = QCoro::waitFor(task);
            QVERIFY2(result.ok(), qPrintable(result.error));
            names.append(result.value->connectionName());
        }
        QCOMPARE(names.size(), 10);
        // Ten callers, one actual open.
        QCOMPARE(m_gate->openCount(), 1);
    }

    void failedOpenIsSharedAndTheNextCallRecovers()
    {
        DiagnosticsCapture diagnostics;
        m_gate->setOpenDelay(30ms);
        // One injected failure is enough for both callers, because they share the same open
        // attempt.
        m_gate->failAccess(1);
        auto first = (*m_db).database();
        auto second = (*m_db).database();
        const auto a = QCoro::waitFor(first);
        const auto b = QCoro::waitFor(second);
        QVERIFY(!a.ok());
        QVERIFY(!b.ok());
        QVERIFY(
            a.error.startsWith(QStringLiteral("Database initialization failed: injected database fault")));
        QVERIFY(
            b.error.startsWith(QStringLiteral("Database initialization failed: injected database fault")));
        QVERIFY(diagnostics.hasPrefix(QStringLiteral("Error initializing database: injected")));
        // Failed opens are not counted.
        QCOMPARE(m_gate->openCount(), 0);
        // Unsynced read and mark answer their fallbacks meanwhile.
        m_gate->failAccess(1);
        QVERIFY(await((*m_db).getUnsyncedRecords()).isEmpty());
        m_gate->failAccess(1);
        QCOMPARE(await((*m_db).markAsSynced(1)), 0);
        // The next call opens normally.
        const auto c = await((*m_db).database());
        QVERIFY(c.ok());
        // The gate is no longer failing, so the count rises to its first successful open.
        QCOMPARE(m_gate->openCount(), 1);
    }

    void insertReadMark()
    {
        DiagnosticsCapture diagnostics;
        AttendanceDatabase &db = *m_db;
        // The 120 ms part checks that milliseconds survive storage.
        const QDateTime moment(QDate(2025, 3, 4), QTime(9, 15, 2, 120));
        const auto id = await(db.insertRecord(record(QStringLiteral("time_in"), moment)));
        QVERIFY(id.ok());
        // The first row of a new table gets id 1 from AUTOINCREMENT.
        QCOMPARE(*id.value, 1);
        // Stored as local ISO text with milliseconds and no offset.
        QCOMPARE(scalar(QStringLiteral("SELECT timestamp FROM attendance WHERE id = 1")).toString(),
                 QStringLiteral("2025-03-04T09:15:02.120"));
        QCOMPARE(scalar(QStringLiteral("SELECT is_synced FROM attendance WHERE id = 1")).toInt(), 0);

        const auto unsynced = await(db.getUnsyncedRecords());
        QCOMPARE(unsynced.size(), 1);
        QCOMPARE(*unsynced[0].id, 1);
        // The parsed value equals the original, milliseconds included.
        QCOMPARE(unsynced[0].timestamp, moment);
        QVERIFY(!unsynced[0].isSynced);
        QVERIFY(diagnostics.has(QStringLiteral("Retrieved 1 unsynced records from local database")));
        QVERIFY(diagnostics.has(
            QStringLiteral("Unsynced record: ID=1, type=time_in, timestamp=2025-03-04T09:15:02.120")));

        // One row changed, and afterwards nothing is left unsynced.
        QCOMPARE(await(db.markAsSynced(1)), 1);
        QVERIFY(await(db.getUnsyncedRecords()).isEmpty());
        // Marking changes is_synced only; the timestamp text is untouched.
        QCOMPARE(scalar(QStringLiteral("SELECT timestamp FROM attendance WHERE id = 1")).toString(),
                 QStringLiteral("2025-03-04T09:15:02.120"));
        QCOMPARE(scalar(QStringLiteral("SELECT is_synced FROM attendance WHERE id = 1")).toInt(), 1);
    }

    // Rows inserted for 09:30, 09:10 and 09:20 get ids 1, 2 and 3 and must come back in that id
    // order.
    void unsyncedComeInStorageOrder()
    {
        AttendanceDatabase &db = *m_db;
        const QDateTime base(QDate(2025, 3, 4), QTime(9, 0));
        // Recorded out of time order: storage (id) order wins, not the timestamp.
        for (int minutes : {30, 10, 20})
            QVERIFY(
                await(db.insertRecord(record(QStringLiteral("time_in"), base.addSecs(minutes * 60)))).ok());
        // Stored as synced, so it is left out; that makes the count 3, not 4.
        QVERIFY(await(db.insertRecord(record(QStringLiteral("time_out"), base, true))).ok());
        const auto unsynced = await(db.getUnsyncedRecords());
        QCOMPARE(unsynced.size(), 3);
        QCOMPARE(*unsynced[0].id, 1);
        QCOMPARE(*unsynced[1].id, 2);
        QCOMPARE(*unsynced[2].id, 3);
    }

    // An unreadable row does not fail the whole read.
    void unreadableRowIsSkippedAndKept()
    {
        AttendanceDatabase &db = *m_db;
        const QDateTime base(QDate(2025, 3, 4), QTime(9, 0));
        for (int minutes : {0, 10, 20})
            QVERIFY(
                await(db.insertRecord(record(QStringLiteral("time_in"), base.addSecs(minutes * 60)))).ok());
        // The outside connection writes text that fromMap cannot parse.
        QVERIFY(outsideExec(QStringLiteral("UPDATE attendance SET timestamp = 'garbled' WHERE id = 2")));
        DiagnosticsCapture diagnostics;
        const auto unsynced = await(db.getUnsyncedRecords());
        // Rows 1 and 3 are still returned around the skipped row 2.
        QCOMPARE(unsynced.size(), 2);
        QCOMPARE(*unsynced[0].id, 1);
        QCOMPARE(*unsynced[1].id, 3);
        // Exactly one message mentions row 2, and it names the bad text.
        QCOMPARE(diagnostics.lines().filter(QStringLiteral("ID=2:")),
                 QStringList{QStringLiteral("Skipping unsynced record ID=2: Invalid date format: garbled")});
        QVERIFY(!diagnostics.hasPrefix(QStringLiteral("Error getting unsynced records")));
        // The skipped row is neither deleted nor marked: it still reads garbled/0.
        QCOMPARE(scalar(QStringLiteral("SELECT timestamp || '/' || is_synced FROM attendance WHERE id = 2"))
                     .toString(),
                 QStringLiteral("garbled/0"));
    }

    // An empty table is a normal case: the list is empty and the count logged is 0.
    void emptyTableAndMissingId()
    {
        DiagnosticsCapture diagnostics;
        QVERIFY(await((*m_db).getUnsyncedRecords()).isEmpty());
        QVERIFY(diagnostics.has(QStringLiteral("Retrieved 0 unsynced records from local database")));
        // An id that matches no row gives 0 changed rows. That is not treated as an error, so
        // nothing is logged.
        QCOMPARE(await((*m_db).markAsSynced(42)), 0);
        QVERIFY(!diagnostics.hasPrefix(QStringLiteral("Error marking record as synced")));
    }

    // A second instance on the same folder finds the row and does not report creating the table.
    void existingFileKeepsItsRows()
    {
        QVERIFY(await((*m_db).insertRecord(
                          record(QStringLiteral("time_in"), QDateTime(QDate(2025, 1, 2), QTime(8, 0)))))
                    .ok());
        // As the next start of the program finds it.
        m_db = std::make_unique<AttendanceDatabase>(m_data->path(), m_gate.get());
        DiagnosticsCapture diagnostics;
        QCOMPARE(await((*m_db).getUnsyncedRecords()).size(), 1);
        QVERIFY(!diagnostics.has(QStringLiteral("Database table created successfully")));
    }

    // An insert that hits "no such table" recreates the table and retries.
    void droppedTableIsCreatedAgain()
    {
        AttendanceDatabase &db = *m_db;
        QVERIFY(await(db.insertRecord(
                          record(QStringLiteral("time_in"), QDateTime(QDate(2025, 1, 2), QTime(8, 0)))))
                    .ok());
        // The outside connection drops the table behind the open connection's back.
        QVERIFY(outsideExec(QStringLiteral("DROP TABLE attendance")));
        DiagnosticsCapture diagnostics;
        const auto id = await(
            db.insertRecord(record(QStringLiteral("time_out"), QDateTime(QDate(2025, 1, 2), QTime(17, 0)))));
        QVERIFY2(id.ok(), qPrintable(id.error));
        // The recreated table numbers its rows from 1 again.
        QCOMPARE(*id.value, 1);
        QVERIFY(diagnostics.hasPrefix(QStringLiteral("Error inserting record: no such table")));
        QVERIFY(diagnostics.has(QStringLiteral("Trying to recreate the table")));
        QCOMPARE(scalar(QStringLiteral("SELECT type FROM attendance WHERE id = 1")).toString(),
                 QStringLiteral("time_out"));
        // Success here shows that the recreated table has the sending column.
        QCOMPARE(await(db.markAsBeingSent(1)), 1); // with the column of the current version
    }

    // Only a missing table triggers recreation; any other insert error goes back to the caller.
    void otherInsertErrorsArePassedOn()
    {
        DiagnosticsCapture diagnostics;
        // Opening first means the armed fault hits the insert, not the open.
        QVERIFY(await((*m_db).database()).ok());
        m_gate->failAccess(1);
        const auto failed = await((*m_db).insertRecord(
            record(QStringLiteral("time_in"), QDateTime(QDate(2025, 1, 2), QTime(8, 0)))));
        QVERIFY(!failed.ok());
        QVERIFY(failed.error.contains(QStringLiteral("injected")));
        QVERIFY(!diagnostics.has(QStringLiteral("Trying to recreate the table")));
        // The next insert recovers.
        const auto next = await((*m_db).insertRecord(
            record(QStringLiteral("time_in"), QDateTime(QDate(2025, 1, 2), QTime(8, 1)))));
        QVERIFY(next.ok());
        // Id 1 shows that the failed insert left no row behind.
        QCOMPARE(*next.value, 1);
    }

    void recordMaps()
    {
        // The employee ID with a space is carried verbatim.
        const AttendanceRecord fresh{std::nullopt, QStringLiteral("E 1"), QStringLiteral("time_out"),
                                     QDateTime(QDate(2025, 3, 4), QTime(9, 15, 2, 120)), true};
        const QVariantMap map = fresh.toMap();
        // An empty id maps to a null value, and true maps to is_synced 1.
        QVERIFY(map.value(QStringLiteral("id")).isNull());
        QCOMPARE(map.value(QStringLiteral("employee_id")).toString(), QStringLiteral("E 1"));
        QCOMPARE(map.value(QStringLiteral("timestamp")).toString(),
                 QStringLiteral("2025-03-04T09:15:02.120"));
        QCOMPARE(map.value(QStringLiteral("is_synced")).toInt(), 1);
        // Lists the columns in the same order as the create statement.
        QCOMPARE(AttendanceRecord::columnOrder(),
                 (QStringList{"id", "employee_id", "type", "timestamp", "is_synced"}));

        QVariantMap row = map;
        row.insert(QStringLiteral("id"), 7);
        const auto back = AttendanceRecord::fromMap(row);
        QVERIFY(back);
        QCOMPARE(*back->id, 7);
        QCOMPARE(back->timestamp, fresh.timestamp);
        QVERIFY(back->isSynced);
        // is_synced 2 reads as not synced, so the value is not simply tested for being non-zero.
        row.insert(QStringLiteral("is_synced"), 2);
        QVERIFY(!AttendanceRecord::fromMap(row)->isSynced);
        // A space separator with microseconds also parses; the extra digits are dropped, giving
        // the same 120 ms.
        row.insert(QStringLiteral("timestamp"), QStringLiteral("2025-03-04 09:15:02.120457"));
        QCOMPARE(AttendanceRecord::fromMap(row)->timestamp, fresh.timestamp);
        row.insert(QStringLiteral("timestamp"), QStringLiteral("garbled"));
        // Unparseable text gives an empty optional instead of a record.
        QVERIFY(!AttendanceRecord::fromMap(row));
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestAttendanceDatabase)
#include "tst_attendancedatabase.moc"
