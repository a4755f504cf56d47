/*
 * Checks how an AttendanceResult becomes a notification's text and severity, with the severity
 * resolved to a colour through the current AppTheme. It also checks that SyncNotificationView puts
 * that same text and colour on a MessageBar, shows it for 3000ms, and returns without error when
 * given no bar.
 */
#include "attendance/syncnotification.h"
#include "gui/attendance/syncnotificationview.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/messagebar.h"

#include <QTest>
#include <QWidget>

class TestSyncNotification : public QObject
{
    Q_OBJECT

private slots:
    // Success appends a note about preserved times to its message, and the other statuses keep the
    // message as it is. PartialSuccess and Info share one colour. Error, an unset status and an
    // empty result share another, and an empty result gets a fallback text.
    void colours_data()
    {
        using Status = ResultStatus;
        QTest::addColumn<AttendanceResult>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("success")
            << AttendanceResult{.status = Status::Success,
                                .message = "Synced 2/3 records with original timestamps",
                                .syncedCount = 2}
            << "Synced 2/3 records with original timestamps (original check-in/out times preserved)"
            << 0xFF4CAF50u;
        QTest::newRow("recording partial success, no count")
            << AttendanceResult{.status = Status::PartialSuccess,
                                .message =
                                    "No network connection. Saved locally and will sync when online with "
                                    "original timestamp."}
            << "No network connection. Saved locally and will sync when online with original timestamp."
            << 0xFFFF9800u;
        QTest::newRow("info") << AttendanceResult{.status = Status::Info,
                                                  .message = "No pending records to sync",
                                                  .syncedCount = 0}
                              << "No pending records to sync" << 0xFFFF9800u;
        QTest::newRow("partial error") << AttendanceResult{.status = Status::PartialError,
                                                           .message = "Failed to sync records",
                                                           .syncedCount = 0}
                                       << "Failed to sync records" << 0xFFFFC107u;
        QTest::newRow("error") << AttendanceResult{.status = Status::Error, .message = "Error during sync: x"}
                               << "Error during sync: x" << 0xFFF44336u;
        // A result whose status was never set reads as an error.
        QTest::newRow("no status") << AttendanceResult{.message = "m"} << "m" << 0xFFF44336u;
        QTest::newRow("empty") << AttendanceResult{} << "Unknown sync status" << 0xFFF44336u;
    }
    void colours()
    {
        QFETCH(AttendanceResult, result);
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        const SyncNotification notification = SyncNotification::forResult(result);
        QCOMPARE(notification.text, text);
        // The expected colours hold for the theme that is current while the test runs.
        QCOMPARE(AppTheme::current().severity(notification.severity), QColor::fromRgba(argb));

        // The bar needs a shown parent for isVisible to report true.
        QWidget screen;
        screen.resize(480, 320);
        // screen owns the bar and deletes it when the test function ends.
        auto *bar = new MessageBar(&screen);
        screen.show();
        SyncNotificationView::show(bar, result);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), text);
        QCOMPARE(bar->background(), QColor::fromRgba(argb));
    }

    void showsForThreeSeconds()
    {
        QWidget screen;
        screen.resize(480, 320);
        auto *bar = new MessageBar(&screen);
        screen.show();
        SyncNotificationView::show(bar, AttendanceResult{.status = ResultStatus::Success, .message = "ok"});
        QVERIFY(bar->isVisible());
        // The bar's own timer hides it (tested with the bar); here only the time it is given.
        QCOMPARE(bar->durationMs(), 3000);
    }

    // Passes as long as show returns with a null bar.
    void noScreenIsPrintedNotThrown()
    {
        SyncNotificationView::show(static_cast<MessageBar *>(nullptr),
                                   AttendanceResult{.status = ResultStatus::Success});
    }
};

// QTEST_MAIN provides the application object that the widgets need.
QTEST_MAIN(TestSyncNotification)
#include "tst_syncnotification.moc"
