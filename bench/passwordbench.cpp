// Stored password benchmark (docs/BENCHMARKS.md, "Stored password"). Run with
// bench/run-password.sh.
//
// The time of one verification of the stored Argon2id hash (the lock screen's local check),
// beside one verification of the older salted SHA-256 form, alternating in the same run; and
// the time of making one hash. Median, minimum and maximum; peak memory of the process.
//
//   passwordbench [RUNS]
#include "signin/passwordhash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {
struct Stats
{
    double medianMs = 0;
    double minMs = 0;
    double maxMs = 0;
};

Stats stats(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return {ns[ns.size() / 2] / 1e6, ns.front() / 1e6, ns.back() / 1e6};
}

qint64 timed(auto &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

void report(const char *what, const Stats &s)
{
    std::printf("%-36s median %8.3f ms  min %8.3f ms  max %8.3f ms\n", what, s.medianMs, s.minMs, s.maxMs);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString password = QStringLiteral(" Pw-9f3K!zq ");
    const QString older = PasswordHash::hashWithSalt(password, QStringLiteral("1234"));

    std::vector<qint64> hashing;
    std::vector<qint64> argon2id;
    std::vector<qint64> sha256;
    QString stored;
    // One warm-up round, not counted.
    for (int run = -1; run < runs; ++run) {
        const qint64 made = timed([&] { stored = PasswordHash::hashPassword(password).value_or(QString()); });
        bool verified = false;
        const qint64 checked = timed([&] { verified = PasswordHash::verifyPassword(password, stored); });
        bool olderVerified = false;
        const qint64 checkedOlder =
            timed([&] { olderVerified = PasswordHash::verifyPassword(password, older); });
        if (!verified || !olderVerified) {
            std::fputs("verification failed\n", stderr);
            return 1;
        }
        if (run < 0)
            continue;
        hashing.push_back(made);
        argon2id.push_back(checked);
        sha256.push_back(checkedOlder);
    }
    std::printf("runs: %d, stored form: %s\n", runs, qPrintable(stored.section(u'$', 0, 3) + u"$..."));
    report("verify Argon2id (interactive)", stats(argon2id));
    report("make Argon2id hash", stats(hashing));
    report("verify older salted SHA-256", stats(sha256));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
