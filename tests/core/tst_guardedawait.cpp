#include "core/backgroundwork.h"
#include "core/guardedawait.h"
#include "diagnosticscapture.h"

#include <QTest>
#include <coroutine>
#include <memory>
#include <stdexcept>

namespace {
// Ends a wait when the test says so, at once, with a value or a failure.
class Gate
{
public:
    QCoro::Task<int> wait()
    {
        Waiter waiter{*this};
        const int value = co_await waiter;
        if (value < 0)
            throw std::runtime_error("refused");
        co_return value;
    }

    void open(int value)
    {
        m_value = value;
        std::exchange(m_waiting, nullptr).resume();
    }

private:
    struct Waiter
    {
        Gate &gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { gate.m_waiting = waiting; }
        int await_resume() const noexcept { return gate.m_value; }
    };

    std::coroutine_handle<> m_waiting;
    int m_value = 0;
};

// Kept outside the owner, so a test can still read it once the owner is gone.
struct Tally
{
    int live = 0;      // locals of waiting coroutines
    int afterWait = 0; // times the code after a wait ran
};

struct Local
{
    explicit Local(Tally &tally) : m_tally(tally) { ++m_tally.live; }
    ~Local() { --m_tally.live; }
    Local(const Local &) = delete;
    Local &operator=(const Local &) = delete;
    Tally &m_tally;
};

// A screen's logic: after its wait it writes into itself.
class Owner : public QObject
{
    Q_OBJECT

public:
    Owner(Gate &gate, Tally &tally) : m_gate(gate), m_tally(tally) {}

    QCoro::Task<int> load()
    {
        const Local local(m_tally);
        const int value = co_await guarded(this, m_gate.wait());
        ++m_tally.afterWait;
        m_loaded = value;
        co_return value;
    }

    QCoro::Task<> loadTwice()
    {
        co_await guarded(this, load());
        m_loaded += co_await guarded(this, load());
    }

    int m_loaded = 0;

private:
    Gate &m_gate;
    Tally &m_tally;
};

enum class Ending { Unfinished, Value, OwnerGone, Failure };

// A caller of another owner that awaits the owner's task.
QCoro::Task<> awaitLoad(Owner *owner, Ending *ending, int *value)
{
    try {
        *value = co_await owner->load();
        *ending = Ending::Value;
    } catch (const OwnerGone &) {
        *ending = Ending::OwnerGone;
    } catch (const std::exception &) {
        *ending = Ending::Failure;
    }
}
} // namespace

Q_DECLARE_METATYPE(Ending)

class TestGuardedAwait : public QObject
{
    Q_OBJECT

private slots:
    void endsAsTheTaskAndTheOwnerSay_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ownerGone");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("value");
        QTest::newRow("value") << 7 << false << Ending::Value << 7;
        QTest::newRow("failure") << -1 << false << Ending::Failure << 0;
        QTest::newRow("value, owner gone") << 7 << true << Ending::OwnerGone << 0;
        QTest::newRow("failure, owner gone") << -1 << true << Ending::OwnerGone << 0;
    }

    // Whatever the wait brings, nothing after it runs once the owner is gone: the coroutine's
    // locals are destroyed, and the caller is resumed once, with OwnerGone.
    void endsAsTheTaskAndTheOwnerSay()
    {
        QFETCH(int, answer);
        QFETCH(bool, ownerGone);
        Gate gate;
        Tally tally;
        auto owner = std::make_unique<Owner>(gate, tally);
        Ending ending = Ending::Unfinished;
        int value = 0;
        awaitLoad(owner.get(), &ending, &value);
        QCOMPARE(tally.live, 1);
        if (ownerGone)
            owner.reset();
        gate.open(answer);
        QTEST(ending, "ending");
        QTEST(value, "value");
        QCOMPARE(tally.afterWait, answer > 0 && !ownerGone ? 1 : 0);
        QCOMPARE(tally.live, 0);
        if (owner)
            QCOMPARE(owner->m_loaded, value);
    }

    // A guarded wait on the owner's own guarded task: the owner goes during the second one.
    void nestedWaitsOfOneOwner()
    {
        Gate gate;
        Tally tally;
        auto owner = std::make_unique<Owner>(gate, tally);
        QCoro::Task<> task = owner->loadTwice();
        gate.open(2);
        QCOMPARE(owner->m_loaded, 2);
        QCOMPARE(tally.live, 1);
        owner.reset();
        gate.open(3);
        QVERIFY(task.isReady());
        QCOMPARE(tally.live, 0);
        QCOMPARE(tally.afterWait, 1);
    }

    // Work started and dropped: an owner gone is no error, and the work counts as done.
    void backgroundWorkDropsOwnerGoneQuietly()
    {
        DiagnosticsCapture diagnostics;
        BackgroundWork work;
        Gate gate;
        Tally tally;
        auto owner = std::make_unique<Owner>(gate, tally);
        work.start(QStringLiteral("Loading"), owner->load());
        QCOMPARE(work.count(), 1);
        owner.reset();
        gate.open(1);
        QCOMPARE(work.count(), 0);
        QCOMPARE(tally.live, 0);
        QVERIFY(diagnostics.lines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGuardedAwait)
#include "tst_guardedawait.moc"
