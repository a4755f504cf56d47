#include "attendance/syncnotification.h"
#include "networkawareattendancemanager.h"
#include "widgets/messagebar.h"

#include <QTest>
#include <QWidget>

class TestSyncNotification : public QObject
{
    Q_OBJECT

private slots:
    void colours_data()
    {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("success")
            << QVariantMap{{"status", "success"},
                           {"message", "Synced 2/3 records with original timestamps"},
                           {"synced_count", 2}}
            << "Synced 2/3 records with original timestamps (original check-in/out times preserved)"
            << 0xFF4CAF50u;
        QTest::newRow("recording partial success, no count")
            << QVariantMap{{"status", "partial_success"},
                           {"message", "No network connection. Saved locally and will sync when online with "
                                       "original timestamp."}}
            << "No network connection. Saved locally and will sync when online with original timestamp."
            << 0xFFFF9800u;
        QTest::newRow("info") << QVariantMap{{"status", "info"},
                                             {"message", "No pending records to sync"},
                                             {"synced_count", 0}}
                              << "No pending records to sync" << 0xFFFF9800u;
        QTest::newRow("partial error") << QVariantMap{{"status", "partial_error"},
                                                      {"message", "Failed to sync records"},
                                                      {"synced_count", 0}}
                                       << "Failed to sync records" << 0xFFFFC107u;
        QTest::newRow("error") << QVariantMap{{"status", "error"}, {"message", "Error during sync: x"}}
                               << "Error during sync: x" << 0xFFF44336u;
        QTest::newRow("unknown status")
            << QVariantMap{{"status", "weird"}, {"message", "m"}} << "m" << 0xFFF44336u;
        QTest::newRow("empty") << QVariantMap{} << "Unknown sync status" << 0xFFF44336u;
    }
    void colours()
    {
        QFETCH(QVariantMap, result);
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        const SyncNotification notification = SyncNotification::forResult(result);
        QCOMPARE(notification.text, text);
        QCOMPARE(notification.argb, argb);

        QWidget screen;
        screen.resize(480, 320);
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
        SyncNotificationView::show(bar, {{"status", "success"}, {"message", "ok"}});
        QVERIFY(bar->isVisible());
        // The bar's own timer hides it (tested with the bar); here only the time it is given.
        QCOMPARE(bar->durationMs(), 3000);
    }

    void noScreenIsPrintedNotThrown()
    {
        SyncNotificationView::show(static_cast<MessageBar *>(nullptr), {{"status", "success"}});
    }
};

QTEST_MAIN(TestSyncNotification)
#include "tst_syncnotification.moc"
