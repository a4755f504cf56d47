#include "core/backgroundwork.h"
#include "diagnosticscapture.h"

#include <QCoroTimer>
#include <QTest>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
QCoro::Task<int> finishAfter(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
    co_return 1;
}

QCoro::Task<int> throwAfter(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
    throw std::runtime_error("disk on fire");
}
} // namespace

class TestBackgroundWork : public QObject
{
    Q_OBJECT

private slots:
    void nothingPendingRunsAtOnce()
    {
        BackgroundWork work;
        bool done = false;
        work.whenDone(10s, [&done] { done = true; });
        QVERIFY(done);
    }

    void waitsForStartedWork()
    {
        BackgroundWork work;
        work.start(QStringLiteral("Error"), finishAfter(20ms));
        QCOMPARE(work.count(), 1);
        int calls = 0;
        work.whenDone(10s, [&calls] { ++calls; });
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(work.count(), 0);
    }

    void givesUpAtTheLimitAndCallsOnce()
    {
        BackgroundWork work;
        work.start(QStringLiteral("Error"), finishAfter(300ms));
        int calls = 0;
        work.whenDone(20ms, [&calls] { ++calls; });
        QTRY_COMPARE(calls, 1);
        QVERIFY(work.count() == 1);
        QTRY_COMPARE(work.count(), 0); // the work itself still finishes
        QCOMPARE(calls, 1);
    }

    void exceptionIsOneDiagnosticLine()
    {
        BackgroundWork work;
        DiagnosticsCapture printed;
        QObject owner;
        bool continued = false;
        work.start(&owner, QStringLiteral("Error in nightly upload"), throwAfter(5ms),
                   [&continued](int) { continued = true; });
        work.start(QStringLiteral("Error in other work"), finishAfter(10ms));
        QTRY_COMPARE(work.count(), 0);
        QCOMPARE(printed.lines(), QStringList{QStringLiteral("Error in nightly upload: disk on fire")});
        QVERIFY(!continued);
        // The helper itself goes on working.
        int result = 0;
        work.start(&owner, QStringLiteral("Error"), finishAfter(1ms),
                   [&result](int value) { result = value; });
        QTRY_COMPARE(result, 1);
    }

    void continuationIsDroppedWhenTheOwnerIsGone()
    {
        BackgroundWork work;
        auto owner = std::make_unique<QObject>();
        QObject stays;
        int gone = 0;
        int kept = 0;
        work.start(owner.get(), QStringLiteral("Error"), finishAfter(10ms), [&gone](int) { ++gone; });
        work.start(&stays, QStringLiteral("Error"), finishAfter(10ms), [&kept](int) { ++kept; });
        owner.reset();
        QTRY_COMPARE(work.count(), 0);
        QCOMPARE(gone, 0);
        QCOMPARE(kept, 1);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
