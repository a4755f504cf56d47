#include "devserver.h"
#include "diagnosticscapture.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "screenshots.h"
#include "taskboard/taskboard.h"
#include "taskboard/taskswebviewscreen.h"
#include "taskboard/webenginesandbox.h"
#include "webenginetesting.h"

#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace {

using WebEngineTesting::hasPainted;
using WebEngineTesting::loadLimitMs;

// What the task board page says about this browser: "first" or "returning".
QString visitShown(QWebEnginePage *page)
{
    auto result = std::make_shared<QString>();
    page->runJavaScript(QStringLiteral("document.documentElement.dataset.visit"),
                        [result](const QVariant &value) { *result = value.toString(); });
    if (!QTest::qWaitFor([&] { return !result->isEmpty(); }, loadLimitMs))
        return QStringLiteral("no answer");
    return *result;
}

} // namespace

class TaskBoardTest : public QObject
{
    Q_OBJECT

public:
    explicit TaskBoardTest(const QString &dataRoot) : m_dataRoot(dataRoot) {}

private slots:
    void initTestCase();
    void init() { m_server.reset(); }
    void sandboxIsSwitchedOffForRootOnly();
    void loadsTheTaskBoard();
    void refreshLoadsThePageAgain();
    void loginCookieOutlivesTheScreenAndARestart();
    void unusableAddressShowsAMessage_data();
    void unusableAddressShowsAMessage();

private:
    QString tasksUrl() const { return m_server.baseUrl() + u"/tasks"; }
    int taskBoardRequests();
    // Opens a screen, waits until it is ready, reads what the page says, closes the screen.
    QString visit(TaskBoard &board);

    // Profiles write into their folders even after they are gone, until the web engine stops
    // with the application: main() removes this folder only after that.
    QDir m_dataRoot;
    DevServer m_server;
    std::unique_ptr<TaskBoard> m_board;
    QStringList m_firstUseLines;
};

void TaskBoardTest::initTestCase()
{
    AppTheme::apply(*qApp);
    QVERIFY2(m_server.start(), qPrintable(m_server.output()));
    m_board = std::make_unique<TaskBoard>(tasksUrl(), m_dataRoot.filePath(QStringLiteral("shared")));
    const DiagnosticsCapture capture;
    QVERIFY(m_board->profile()); // the web engine's first use in this process
    m_firstUseLines = capture.lines();
}

int TaskBoardTest::taskBoardRequests()
{
    const QJsonArray log = m_server.requests();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const QJsonValue &request) {
        return request[QStringLiteral("path")].toString() == u"/tasks";
    }));
}

QString TaskBoardTest::visit(TaskBoard &board)
{
    TasksWebViewScreen screen(board);
    screen.resize(900, 640);
    screen.show();
    if (!QTest::qWaitFor([&] { return screen.isReady(); }, loadLimitMs))
        return QStringLiteral("not ready");
    return visitShown(screen.view()->page());
}

void TaskBoardTest::sandboxIsSwitchedOffForRootOnly()
{
    QVERIFY(WebEngineSandbox::mustSwitchOff(0));
    QVERIFY(!WebEngineSandbox::mustSwitchOff(1000));

    // initTestCase made the first profile of this process.
    const bool root = geteuid() == 0;
    const QStringList expected{
        QStringLiteral("Task board: running as root, so the browser starts without its sandbox")};
    QCOMPARE(m_firstUseLines, root ? expected : QStringList());
    QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX") == "1", root);
    const DiagnosticsCapture again;
    WebEngineSandbox::prepare();
    QVERIFY(again.lines().isEmpty());
}

void TaskBoardTest::loadsTheTaskBoard()
{
    TasksWebViewScreen screen(*m_board);
    screen.resize(900, 640);
    auto *ring = screen.findChild<CircularProgressIndicator *>(QStringLiteral("taskBoardProgress"));
    QVERIFY(ring);
    screen.show();
    QVERIFY(ring->isVisible());
    QVERIFY(screen.view());
    QVERIFY(!screen.view()->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(screen.isReady(), loadLimitMs);
    QVERIFY(screen.view()->isVisible());
    QVERIFY(!ring->isVisible());
    QCOMPARE(screen.view()->url(), QUrl(tasksUrl()));
    QCOMPARE(screen.view()->title(), QStringLiteral("Task board"));
    QCOMPARE(taskBoardRequests(), 1);

    // Title bar: back arrow, bold blue-grey title, refresh; each control named for screen readers.
    auto *title = screen.findChild<QLabel *>(QStringLiteral("taskBoardTitle"));
    QCOMPARE(title->text(), QStringLiteral("Tasks"));
    QVERIFY(title->font().bold());
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF52728A));
    QCOMPARE(
        screen.findChild<QWidget *>(QStringLiteral("taskBoardTitleBar"))->palette().color(QPalette::Window),
        QColor::fromRgba(0xDFEAD6EE));
    for (const char *name :
         {"taskBoardBack", "taskBoardTitle", "taskBoardRefresh", "taskBoardProgress", "taskBoardView"})
        QVERIFY2(!screen.findChild<QWidget *>(QLatin1String(name))->accessibleName().isEmpty(), name);
    QVERIFY(screen.findChild<QToolButton *>(QStringLiteral("taskBoardRefresh"))->isEnabled());

    // The page is drawn a moment after it has loaded.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTRY_VERIFY_WITH_TIMEOUT(hasPainted(screen, *screen.view()), loadLimitMs);
    QVERIFY(saveScreenshot(screen, QStringLiteral("taskboard.png")));
}

void TaskBoardTest::refreshLoadsThePageAgain()
{
    TasksWebViewScreen screen(*m_board);
    screen.resize(900, 640);
    screen.show();
    QTRY_VERIFY_WITH_TIMEOUT(screen.isReady(), loadLimitMs);
    QCOMPARE(taskBoardRequests(), 1);
    QSignalSpy loads(screen.view()->page(), &QWebEnginePage::loadFinished);
    QTest::mouseClick(screen.findChild<QToolButton *>(QStringLiteral("taskBoardRefresh")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, loadLimitMs);
    QCOMPARE(loads.first().first().toBool(), true);
    QCOMPARE(taskBoardRequests(), 2);
}

void TaskBoardTest::loginCookieOutlivesTheScreenAndARestart()
{
    const QString dataDir = m_dataRoot.filePath(QStringLiteral("restart"));
    auto board = std::make_unique<TaskBoard>(tasksUrl(), dataDir);
    QCOMPARE(visit(*board), QStringLiteral("first"));
    // A new screen, so a new browser: the page is loaded afresh, and the cookie is still there.
    QCOMPARE(visit(*board), QStringLiteral("returning"));
    // The app closes and starts again on the same data folder.
    board.reset();
    board = std::make_unique<TaskBoard>(tasksUrl(), dataDir);
    QCOMPARE(visit(*board), QStringLiteral("returning"));
    // Where the login is kept, only the employee may look.
    QCOMPARE(QFile::permissions(board->storagePath()), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadUser |
                                                           QFile::WriteUser | QFile::ExeUser);

    // Three requests; the later two carry the cookie the first one was given.
    const QJsonArray log = m_server.requests();
    QCOMPARE(log.size(), 3);
    QVERIFY(!log[0][QStringLiteral("headers")].toObject().contains(QStringLiteral("cookie")));
    const QString cookie = log[1][QStringLiteral("headers")][QStringLiteral("cookie")].toString();
    QVERIFY2(cookie.startsWith(QStringLiteral("vorlane_taskboard_visitor=")), qPrintable(cookie));
    QCOMPARE(log[2][QStringLiteral("headers")][QStringLiteral("cookie")].toString(), cookie);
}

void TaskBoardTest::unusableAddressShowsAMessage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("screenshot");

    const QString notSet =
        QStringLiteral("The task board is not set up: task_board_url is missing from the configuration.");
    const QString notWeb =
        QStringLiteral("The task board address in task_board_url is not a web address (http or https).");
    QTest::newRow("missing") << "" << notSet << "taskboard-not-configured.png";
    QTest::newRow("blank") << "  " << notSet << "";
    QTest::newRow("another scheme") << "file:///etc/passwd" << notWeb << "";
    QTest::newRow("no host") << "http://" << notWeb << "";
    QTest::newRow("relative") << "tasks" << notWeb << "";
}

void TaskBoardTest::unusableAddressShowsAMessage()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    QFETCH(QString, screenshot);

    TaskBoard board(address, m_dataRoot.filePath(QStringLiteral("unusable")));
    TasksWebViewScreen screen(board);
    screen.resize(900, 640);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto *label = screen.findChild<QLabel *>(QStringLiteral("taskBoardMessage"));
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), message);
    QCOMPARE(label->accessibleName(), message);
    QVERIFY(!screen.view());
    QVERIFY(!screen.findChild<CircularProgressIndicator *>());
    QVERIFY(!screen.findChild<QToolButton *>(QStringLiteral("taskBoardRefresh"))->isEnabled());
    if (!screenshot.isEmpty())
        QVERIFY(saveScreenshot(screen, screenshot));
}

int main(int argc, char *argv[])
{
    return WebEngineTesting::run<TaskBoardTest>(argc, argv);
}

#include "tst_taskboard.moc"
