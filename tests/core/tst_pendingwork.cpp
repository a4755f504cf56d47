/*
 * Tests the PendingWork singleton. track counts a QCoro task until it finishes, and whenDone calls
 * its callback once, when nothing is tracked or when its time limit passes, whichever comes first.
 * The tests share one instance, so each waits for its work to finish before the next starts.
 */
#include "pendingwork.h"

#include <QCoroTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// A task that sleeps on the event loop for the delay, then gives 1.
QCoro::Task<int> finishAfter(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
    co_return 1;
}
} // namespace

class TestPendingWork : public QObject
{
    Q_OBJECT

private slots:
    void nothingPendingRunsAtOnce()
    {
        bool done = false;
        PendingWork::instance().whenDone(10s, [&done] { done = true; });
        // With nothing tracked the callback runs before whenDone returns.
        QVERIFY(done);
    }

    void waitsForTrackedWork()
    {
        PendingWork &work = PendingWork::instance();
        work.track(finishAfter(20ms));
        QCOMPARE(work.count(), 1);
        int calls = 0;
        work.whenDone(10s, [&calls] { ++calls; });
        // Tracked work is still pending, so the callback waits for the event loop.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(work.count(), 0);
    }

    void givesUpAtTheLimitAndCallsOnce()
    {
        PendingWork &work = PendingWork::instance();
        work.track(finishAfter(300ms));
        int calls = 0;
        work.whenDone(20ms, [&calls] { ++calls; });
        QTRY_COMPARE(calls, 1);
        // The limit has passed but the tracked task is still counted.
        QVERIFY(work.count() == 1);
        QTRY_COMPARE(work.count(), 0); // the work itself still finishes
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestPendingWork)
#include "tst_pendingwork.moc"
