/*
 * Feeds LinkChangeWatch datagrams through one end of a socket pair to check that notices queued
 * together raise changed only once, and that LinkChangeWatch::open gives a watch on this system.
 */
#include "core/linkchangewatch.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

class LinkChangeWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void noticesArrivingTogetherSignalOnce();
    void opensTheKernelsNotices();
};

void LinkChangeWatchTest::noticesArrivingTogetherSignalOnce()
{
    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends), 0);
    LinkChangeWatch watch(ends[0], nullptr);
    QSignalSpy changed(&watch, &LinkChangeWatch::changed);
    // Each notice is one six-byte datagram on the other end of the pair.
    const auto notice = [&ends] { QCOMPARE(::send(ends[1], "notice", 6, 0), ssize_t(6)); };

    notice();
    notice();
    notice();
    QVERIFY(changed.wait());
    // Lets any further wakeup run before counting, so a second signal for the same burst would
    // show.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1); // all three read at once, none left to wake the watch again

    notice();
    // A notice sent after the burst was read wakes the watch again.
    QVERIFY(changed.wait());
    QCOMPARE(changed.count(), 2);
    ::close(ends[1]);
}

void LinkChangeWatchTest::opensTheKernelsNotices()
{
    const std::unique_ptr<LinkChangeWatch> watch(LinkChangeWatch::open(nullptr));
    QVERIFY(watch);
}

QTEST_GUILESS_MAIN(LinkChangeWatchTest)
#include "tst_linkchangewatch.moc"
