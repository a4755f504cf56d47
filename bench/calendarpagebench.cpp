// Calendar page benchmark (docs/BENCHMARKS.md, "Calendar page"). Run with bench/run-calendarpage.sh.
//
// 1. Full build: the page constructed, its month of 1,000 log entries applied and the whole
//    window rendered once, beside a bare window with the same number of plain widgets built and
//    rendered the same way, alternating in one run.
// 2. Idle tick: one tick of the page's one-second clock while nothing changes.
// 3. Grouping 10,000 log entries into days, beside parsing and grouping them by hand.
// 4. A full redraw of the month grid with every kind of day, beside 42 plain painted cells.
// Median and p99 in microseconds.
#include "calendar/calendarpagestate.h"
#include "devserver.h"
#include "gui/calendar/calendarpage.h"
#include "gui/calendar/monthgridwidget.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "manualclock.h"
#include "screenroutes.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "workday/logentry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int entries = 1000;
constexpr int runs = 60;
// The month shown holds every kind of day.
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

// Taps on the 28 days up to today: a check-in and a check-out a day.
QJsonArray logs(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        const QDate day = today.addDays(-(i / 2) % 28);
        const QDateTime moment(day, QTime(i % 2 ? 17 : 9, i % 60, i % 60));
        data.append(QJsonObject{{"id", i + 1},
                                {"employee_id", "E1"},
                                {"type", i % 2 ? "time_out" : "time_in"},
                                {"timestamp", moment.toString(Qt::ISODateWithMs)},
                                {"formatted_time", moment.toString(QStringLiteral("hh:mm:ss AP"))}});
    }
    return data;
}

QString listReply(const QString &dataJson)
{
    return u"{\"status\":\"success\",\"data\":" + dataJson + u'}';
}

// The yardstick for the page: the same number of plain labels in a column, rendered once.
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

// The yardstick for grouping: the same parse and a map of days, written plainly.
qint64 bareGrouping(const QJsonArray &data)
{
    QElapsedTimer timer;
    timer.start();
    QMap<QDate, QList<QDateTime>> days;
    for (const QJsonValue &value : data) {
        const QDateTime moment = QDateTime::fromString(value[u"timestamp"].toString(), Qt::ISODateWithMs);
        days[moment.date()].append(moment);
    }
    return timer.nsecsElapsed();
}

// The yardstick for the grid: 42 rounded cells with their numbers, painted plainly.
qint64 bareGrid(QSize size)
{
    QElapsedTimer timer;
    timer.start();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = size.width() / 7.0;
    for (int cell = 0; cell < 42; ++cell) {
        const QRectF rect((cell % 7) * width + 2, (cell / 7) * 44 + 2, width - 4, 40);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0x994CAF50));
        painter.drawRoundedRect(rect, 8, 8);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, QString::number(cell + 1));
    }
    return timer.nsecsElapsed();
}

void report(const char *what, const Stats &measured, const Stats *baseline = nullptr)
{
    if (baseline)
        std::fprintf(stderr, "  %-36s %9.1f us / %9.1f us  (%.2fx bare)\n", what, measured.medianUs,
                     measured.p99Us, measured.medianUs / baseline->medianUs);
    else
        std::fprintf(stderr, "  %-36s %9.1f us / %9.1f us\n", what, measured.medianUs, measured.p99Us);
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
    const auto answer = [&server](const QString &path, const QString &body) {
        server.setFault(path, {{"status", 200}, {"body", body}, {"count", -1}});
    };
    answer(QStringLiteral("/api/get_logs.php"),
           listReply(QString::fromUtf8(QJsonDocument(logs(entries)).toJson(QJsonDocument::Compact))));
    answer(
        QStringLiteral("/api/get_schedules.php"),
        listReply(
            R"([{"description":"Founders Day Holiday","from_date":"2025-03-12","to_date":"2025-03-12"}])"));
    answer(QStringLiteral("/api/get_off_days.php"),
           listReply(R"([{"day_off":"Sunday","from_date":"2025-01-01","to_date":"2025-12-31"}])"));
    answer(QStringLiteral("/api/get_alternate_off.php"),
           listReply(R"([{"alternate_Date":"2025-03-16","from_date":"2025-03-17","to_date":"2025-03-17"}])"));
    answer(
        QStringLiteral("/api/get_annual_leave.php"),
        listReply(
            R"([{"final_status":"Approved","description":"Trip","from_date":"2025-03-20","to_date":"2025-03-21"}])"));
    const ManualClock clock(QDateTime(today, QTime(12, 0)));
    TestServices services(server.baseUrl());
    services.settings->writeString(SettingsKeys::employeeId, QStringLiteral("E1"));
    const QJsonArray many = logs(10000);

    std::vector<qint64> pageNs, bareNs, tickNs, groupNs, bareGroupNs, gridNs, bareGridNs;
    int widgetCount = 0;
    for (int run = 0; run < runs + 5; ++run) {
        QWidget window;
        window.resize(1100, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *navigator = new Navigator(services.app(), &window);
        ScreenRoutes::install(*navigator, services.app());
        layout->addWidget(navigator);
        QElapsedTimer timer;
        timer.start();
        navigator->openCalendarPage();
        auto *page = qobject_cast<CalendarPage *>(navigator->currentScreen());
        qint64 waited = 0;
        // The data comes over loopback; the wait for it is not the page's build.
        QElapsedTimer wait;
        while (page->state().isLoading() || services.background.count() > 0) {
            wait.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            waited += wait.nsecsElapsed();
        }
        if (page->state().attendanceLogs().isEmpty() || page->state().annualLeaveDays().isEmpty())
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

        timer.start();
        const auto grouped = groupByDay(many, QString());
        const qint64 group = timer.nsecsElapsed();
        if (grouped.size() != 28)
            qFatal("grouping went wrong");
        const qint64 bareGroup = bareGrouping(many);

        auto *grid = page->findChild<MonthGridWidget *>();
        QImage canvas(grid->size(), QImage::Format_ARGB32_Premultiplied);
        timer.start();
        grid->refresh();
        grid->render(&canvas);
        const qint64 redraw = timer.nsecsElapsed();
        const qint64 bareRedraw = bareGrid(grid->size());

        if (run >= 5) { // warm-up dropped
            pageNs.push_back(build);
            bareNs.push_back(bare);
            tickNs.push_back(tick);
            groupNs.push_back(group);
            bareGroupNs.push_back(bareGroup);
            gridNs.push_back(redraw);
            bareGridNs.push_back(bareRedraw);
        }
    }
    const Stats bare = stats(bareNs), bareGroup = stats(bareGroupNs), bareRedraw = stats(bareGridNs);
    std::fprintf(stderr, "calendar page with %d log entries, %d widgets, %d runs (median / p99):\n", entries,
                 widgetCount, runs);
    report("bare window, same widget count:", bare);
    report("page full build and first render:", stats(pageNs), &bare);
    report("idle tick of the page clock:", stats(tickNs));
    std::fprintf(stderr, "grouping 10,000 log entries into days:\n");
    report("bare parse and map:", bareGroup);
    report("groupByDay:", stats(groupNs), &bareGroup);
    std::fprintf(stderr, "month grid with every kind of day, full redraw:\n");
    report("42 plain painted cells:", bareRedraw);
    report("MonthGridWidget refresh and render:", stats(gridNs), &bareRedraw);
    return 0;
}
