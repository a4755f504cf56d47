// Reminders and tray benchmark (docs/BENCHMARKS.md, "Tray and reminders"). Run with
// bench/run-reminders.sh.
//
// 1. One check of the reminders, as their minute timer runs it: the settings read, the rules
//    asked, nothing due (median and p99 in microseconds over 2,000 checks).
// 2. One refresh of the tray's glance (the tooltip and the menu), the same way.
// 3. Idle: the event loop for SECONDS with the reminders and the tray's clock running at their
//    real one minute, beside a bare event loop for as long: CPU time and wake-ups (context
//    switches) of the process.
//   reminderbench [SECONDS]   (default 130: two ticks of the minute clock)
#include "attendance/attendancekeys.h"
#include "calendar/calendarshiftplan.h"
#include "core/datetimeformat.h"
#include "core/settingsstore.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "workday/shiftreminders.h"
#include "workday/traystate.h"
#include "workday/workday.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int checks = 2000;

struct Usage
{
    double cpuMs = 0;
    long wakeUps = 0;
};

Usage usageNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw};
}

Usage idleFor(int seconds)
{
    const Usage before = usageNow();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const Usage after = usageNow();
    return {after.cpuMs - before.cpuMs, after.wakeUps - before.wakeUps};
}

template <typename F> std::pair<double, double> timed(F &&work)
{
    std::vector<qint64> ns;
    ns.reserve(checks);
    QElapsedTimer timer;
    for (int i = 0; i < checks; ++i) {
        timer.start();
        work();
        ns.push_back(timer.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return {ns[ns.size() / 2] / 1000.0, ns[ns.size() * 99 / 100] / 1000.0};
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 130;

    // Signed in, checked in an hour ago, today's plan kept: every rule is asked, none is due.
    TestServices env{QString()};
    env.timings = Timings{};
    SettingsStore &settings = *env.settings;
    const QString employee = QStringLiteral("1001");
    settings.writeString(SettingsKeys::employeeId, employee);
    const QDateTime now = QDateTime::currentDateTime();
    ShiftPlan{now.date(), now.addSecs(-3600).time().toString(QStringLiteral("HH:mm:ss")), {}}.write(settings,
                                                                                                    employee);
    settings.writeAll({{SettingsKeys::attStateLastType(employee, now.date()), QStringLiteral("time_in")},
                       {SettingsKeys::attStateLastTs(employee, now.date()),
                        DateTimeFormat::toTimestampText(now.addSecs(-3500))}});
    const AttendanceApi attendanceApi(env.http, QString());
    const CalendarApi calendarApi(env.http, QString());
    CalendarShiftPlan source(attendanceApi, calendarApi);
    ShiftReminders reminders(settings, env.accounts, env.background, source, env.timings.desktopTick);
    Workday workday(env.app());
    TrayState tray(env.app(), workday);

    const auto [checkMedian, checkP99] = timed([&] { reminders.check(); });
    const auto [refreshMedian, refreshP99] = timed([&] { tray.refresh(); });
    std::printf("%-34s %9s %9s\n", "", "median", "p99");
    std::printf("%-34s %7.1f us %6.1f us\n", "one reminder check", checkMedian, checkP99);
    std::printf("%-34s %7.1f us %6.1f us\n", "one refresh of the tray's glance", refreshMedian, refreshP99);

    std::printf("\nidle for %d s each (CPU time, wake-ups):\n", seconds);
    const Usage bare = idleFor(seconds);
    std::printf("%-34s %7.1f ms %6ld\n", "bare event loop", bare.cpuMs, bare.wakeUps);
    reminders.start();
    tray.start();
    const Usage running = idleFor(seconds);
    std::printf("%-34s %7.1f ms %6ld\n", "reminders and tray clock running", running.cpuMs, running.wakeUps);
    return 0;
}
