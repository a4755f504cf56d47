// Calendar page benchmark (docs/BENCHMARKS.md, "Calendar page"). Run with bench/run-calendarpage.sh.
//
// 1. Full build: the page constructed, its month of 1,000 log entries applied and the whole
//    window rendered once, beside a bare window with the same number of plain widgets built and
//    rendered the same way, alternating in one run.
// 2. Idle tick: one tick of the page's one-second clock while nothing changes.
// Median and p99 in microseconds.
#include "calendar/calendarpagestate.h"
#include "devserver.h"
#include "gui/calendar/calendarpage.h"
#include "gui/shell/navigator.h"
#include "gui/theme/apptheme.h"
#include "manualclock.h"
#include "signin/signinkeys.h"
#include "testservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int entries = 1000;
constexpr int runs = 60;
const QDate today(2025, 3, 28);

struct Stats
{
    double medianUs = 0;
    double p99Us = 0;
};

Stats stats(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    const auto at = [&](double q) {
        return ns[std::min(ns.size() - 1, size_t(q * double(ns.size() - 1) + 0.5))] / 1000.0;
    };
    return {at(0.5), at(0.99)};
}

// A month of taps: a check-in and a check-out on each of the days up to today, 1,000 in all.
QString monthOfLogs()
{
    QJsonArray data;
    for (int i = 0; i < entries; ++i) {
        const QDate day = today.addDays(-(i / 2) % 28);
        const QDateTime moment(day, QTime(i % 2 ? 17 : 9, i % 60, i % 60));
        data.append(QJsonObject{{"id", i + 1},
                                {"employee_id", "E1"},
                                {"type", i % 2 ? "time_out" : "time_in"},
                                {"timestamp", moment.toString(Qt::ISODateWithMs)},
                                {"formatted_time", moment.toString(QStringLiteral("hh:mm:ss AP"))}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"status", "success"}, {"data", data}}).toJson(QJsonDocument::Compact));
}

// The yardstick: the same number of plain labels in a column, rendered once.
qint64 bareBuild(int widgets)
{
    QElapsedTimer timer;
    timer.start();
    QWidget window;
    window.resize(1100, 760);
    auto *layout = new QVBoxLayout(&window);
    for (int i = 1; i < widgets; ++i)
        layout->addWidget(new QLabel(QStringLiteral("Label %1").arg(i), &window));
    window.grab();
    return timer.nsecsElapsed();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    AppTheme::apply(application);
    // The code's diagnostic lines go where a desktop app's console output goes: nowhere.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    DevServer server;
    if (!server.start() ||
        !server.seedEmployees({QJsonObject{{"employee_id", "E1"}, {"username", "e1"}, {"password", "p"}}}))
        qFatal("reference server did not start");
    server.setFault(QStringLiteral("/api/get_logs.php"),
                    {{"status", 200}, {"body", monthOfLogs()}, {"count", -1}});
    const ManualClock clock(QDateTime(today, QTime(12, 0)));
    TestServices services(server.baseUrl());
    services.settings->writeString(SettingsKeys::employeeId, QStringLiteral("E1"));

    std::vector<qint64> pageNs, bareNs, tickNs;
    int widgetCount = 0;
    for (int run = 0; run < runs + 5; ++run) {
        QWidget window;
        window.resize(1100, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *navigator = new Navigator(services.app(), &window);
        layout->addWidget(navigator);
        QElapsedTimer timer;
        timer.start();
        navigator->openCalendarPage();
        auto *page = qobject_cast<CalendarPage *>(navigator->currentScreen());
        qint64 waited = 0;
        // The entries come over loopback; the wait for them is not the page's build.
        QElapsedTimer wait;
        while (page->state().isLoading() || services.background.count() > 0) {
            wait.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            waited += wait.nsecsElapsed();
        }
        if (page->state().attendanceLogs().isEmpty())
            qFatal("the month did not load");
        window.grab();
        const qint64 build = timer.nsecsElapsed() - waited;
        widgetCount = int(window.findChildren<QWidget *>().size());

        // One tick of the page clock with nothing to change.
        auto *clockTimer = page->findChild<QTimer *>(QStringLiteral("pageClock"));
        timer.start();
        if (!QMetaObject::invokeMethod(clockTimer, "timeout"))
            qFatal("the page clock cannot be ticked");
        const qint64 tick = timer.nsecsElapsed();

        const qint64 bare = bareBuild(widgetCount);
        if (run >= 5) { // warm-up dropped
            pageNs.push_back(build);
            bareNs.push_back(bare);
            tickNs.push_back(tick);
        }
    }
    const Stats page = stats(pageNs), bare = stats(bareNs), tick = stats(tickNs);
    std::fprintf(stderr, "calendar page with %d log entries, %d widgets, %d runs (median / p99):\n", entries,
                 widgetCount, runs);
    std::fprintf(stderr, "  bare window, same widget count:   %9.0f us / %9.0f us\n", bare.medianUs,
                 bare.p99Us);
    std::fprintf(stderr, "  page full build and first render: %9.0f us / %9.0f us  (%.2fx bare)\n",
                 page.medianUs, page.p99Us, page.medianUs / bare.medianUs);
    std::fprintf(stderr, "  idle tick of the page clock:      %9.1f us / %9.1f us\n", tick.medianUs,
                 tick.p99Us);
    return 0;
}
