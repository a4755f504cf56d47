/*
 * Runs attendance over HTTPS with a test certificate the client does not trust at first. A tap
 * then fails its certificate check, is saved locally as unsynced, and nothing reaches the mark
 * endpoint; the banner shows the failure text as its diagnostic line. Inside a TrustedScope,
 * syncPendingRecords sends the record once and clears the failure and the diagnostic line.
 */
#include "attendance/syncstatusstate.h"
#include "awaittask.h"
#include "devserver.h"
#include "testcertificate.h"
#include "testservices.h"

#include <QJsonArray>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString employee = QStringLiteral("E001");
} // namespace

// The attendance server over HTTPS with a certificate nobody trusts, then trusted.
class TestSecureSync : public QObject
{
    Q_OBJECT

private:
    // Counts logged requests to the mark endpoint; each match adds 1.
    int markRequests()
    {
        int count = 0;
        for (const QJsonValue &value : m_server.requests())
            count += value.toObject().value("path").toString() == u"/api/mark_attendance.php";
        return count;
    }

    TestCertificate m_certificate;
    DevServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_certificate.isValid(), qPrintable(m_certificate.error()));
        // serverArguments make the server serve TLS with the test certificate.
        QVERIFY2(m_server.start(m_certificate.serverArguments()), qPrintable(m_server.output()));
        QVERIFY(m_server.seedEmployees(
            {QJsonObject{{"employee_id", employee}, {"username", "e001"}, {"password", "pw"}}}));
    }

    void untrustedCertificateKeepsTheTapUntilItIsTrusted()
    {
        TestServices env(m_server.tlsBaseUrl());
        // A one-hour interval leaves only the explicit recount() calls to update pendingCount.
        SyncStatusState banner(env.attendance, env.database, env.background, 1h);
        banner.start();

        const AttendanceResult tap =
            await(env.attendance.recordAttendance(employee, QStringLiteral("time_in")));
        QCOMPARE(tap.status, ResultStatus::PartialSuccess);
        QVERIFY(tap.record && !tap.record->isSynced);
        const std::optional<ExchangeFailure> failure = env.attendance.lastFailure();
        QVERIFY(failure);
        QCOMPARE(failure->kind, ExchangeFailure::Kind::Certificate);
        QVERIFY2(failure->text().startsWith(u"The server's certificate is not trusted ("),
                 qPrintable(failure->text()));
        banner.recount();
        QTRY_COMPARE(banner.pendingCount(), 1);
        // The banner repeats the last failure text as its diagnostic line.
        QCOMPARE(banner.diagnosticLine(), failure->text());
        // Nothing went over the connection that failed its check.
        QCOMPARE(markRequests(), 0);

        // Trust lasts only while this object lives, which is to the end of the test.
        const TestCertificate::TrustedScope trusted(m_certificate);
        const AttendanceResult sync = await(env.attendance.syncPendingRecords());
        QCOMPARE(sync.syncedCount.value_or(0), 1);
        QCOMPARE(markRequests(), 1);
        QVERIFY(!env.attendance.lastFailure());
        banner.recount();
        QTRY_COMPARE(banner.pendingCount(), 0);
        QCOMPARE(banner.diagnosticLine(), QString());
        // env is local, so the test waits up to 15s for idle before it is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(env.attendance.isIdle(), 15000);
    }
};

QTEST_GUILESS_MAIN(TestSecureSync)
#include "tst_securesync.moc"
