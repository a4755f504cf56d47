#include "devserver.h"
#include "diagnosticscapture.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "screenshots.h"
#include "taskboard/taskboard.h"
#include "taskboard/taskswebviewscreen.h"
#include "taskboard/webenginesandbox.h"
#include "testtheme.h"
#include "webenginetesting.h"

#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <optional>
#include <unistd.h>

namespace {

using WebEngineTesting::loadLimitMs;
using WebEngineTesting::shownOnScreen;
using WebEngineTesting::showsTaskBoardPage;

const QString employeeA = QStringLiteral("1001");
const QString employeeB = QStringLiteral("2002");

QString runScript(QWebEnginePage *page, const QString &script)
{
    auto result = std::make_shared<std::optional<QString>>();
    page->runJavaScript(script, [result](const QVariant &value) { *result = value.toString(); });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, loadLimitMs))
        return QStringLiteral("no answer");
    return **result;
}

// What the task board page says about this browser ("first" or "returning"), then which employee
// the page's local storage remembers ("nobody" at first); the page then remembers employeeId.
QString visitShown(QWebEnginePage *page, const QString &employeeId)
{
    return runScript(page, QStringLiteral("(function () {"
                                          "  const before = localStorage.getItem('employee') || 'nobody';"
                                          "  localStorage.setItem('employee', '%1');"
                                          "  return document.documentElement.dataset.visit + ' ' + before;"
                                          "})()")
                               .arg(employeeId));
}

bool loaded(TasksWebViewScreen &screen)
{
    QSignalSpy finished(screen.view()->page(), &QWebEnginePage::loadFinished);
    return finished.wait(loadLimitMs) && finished.first().first().toBool();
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
    void showsThePageWhileItLoads();
    void refreshLoadsThePageAgain();
    void eachEmployeeHasTheirOwnBrowserProfile();
    void escapeAndTheMouseBackButtonClose();
    void unusableAddressShowsAMessage_data();
    void unusableAddressShowsAMessage();

private:
    QString tasksUrl() const { return m_server.baseUrl() + u"/tasks"; }
    int taskBoardRequests();
    // Opens a screen for the employee, waits until the page has loaded, reads what it says (see
    // visitShown), closes the screen.
    QString visit(TaskBoard &board, const QString &employeeId);

    // Profiles write into their folders even after they are gone, until the web engine stops
    // with the application: main() removes this folder only after that.
    QDir m_dataRoot;
    DevServer m_server;
    std::unique_ptr<TaskBoard> m_board;
    QStringList m_firstUseLines;
};

void TaskBoardTest::initTestCase()
{
    applyTestTheme();
    QVERIFY2(m_server.start(), qPrintable(m_server.output()));
    m_board = std::make_unique<TaskBoard>(tasksUrl(), m_dataRoot.filePath(QStringLiteral("shared")));
    const DiagnosticsCapture capture;
    QVERIFY(m_board->profile(employeeA)); // the web engine's first use in this process
    m_firstUseLines = capture.lines();
}

int TaskBoardTest::taskBoardRequests()
{
    const QJsonArray log = m_server.requests();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const QJsonValue &request) {
        return request[QStringLiteral("path")].toString() == u"/tasks";
    }));
}

QString TaskBoardTest::visit(TaskBoard &board, const QString &employeeId)
{
    TasksWebViewScreen screen(board, employeeId);
    screen.resize(900, 640);
    screen.show();
    if (!loaded(screen))
        return QStringLiteral("not loaded");
    return visitShown(screen.view()->page(), employeeId);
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
    TasksWebViewScreen screen(*m_board, employeeA);
    screen.resize(900, 640);
    auto *ring = screen.findChild<CircularProgressIndicator *>(QStringLiteral("taskBoardProgress"));
    QVERIFY(ring);
    QVERIFY(!screen.view());
    screen.show();
    // Once told to load, the browser is shown: the page comes into it as it arrives.
    QVERIFY(screen.isReady());
    QVERIFY(screen.view()->isVisible());
    QVERIFY(!ring->isVisible());
    QVERIFY(loaded(screen));
    QCOMPARE(screen.view()->url(), QUrl(tasksUrl()));
    QCOMPARE(screen.view()->title(), QStringLiteral("Task board"));
    QCOMPARE(taskBoardRequests(), 1);

    // Title bar: back arrow, bold blue-grey title, refresh; each control named for screen readers.
    auto *title = screen.findChild<QLabel *>(QStringLiteral("taskBoardTitle"));
    QCOMPARE(title->text(), QStringLiteral("Tasks"));
    QVERIFY(title->font().bold());
    for (const char *name : {"taskBoardBack", "taskBoardTitle", "taskBoardRefresh", "taskBoardProgress",
                             "taskBoardLoading", "taskBoardView"})
        QVERIFY2(!screen.findChild<QWidget *>(QLatin1String(name))->accessibleName().isEmpty(), name);
    QVERIFY(screen.findChild<QToolButton *>(QStringLiteral("taskBoardRefresh"))->isEnabled());

    // The page is drawn a moment after it has loaded; the picture is what the display shows.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QPixmap picture;
    QTRY_VERIFY_WITH_TIMEOUT(showsTaskBoardPage(picture = shownOnScreen(screen)), loadLimitMs);
    QVERIFY(saveScreenshot(picture, QStringLiteral("taskboard.png")));
    // Checked after the picture, which the screenshots script also takes in the high-contrast palette.
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF52728A));
    QCOMPARE(
        screen.findChild<QWidget *>(QStringLiteral("taskBoardTitleBar"))->palette().color(QPalette::Window),
        QColor::fromRgba(0xDFEAD6EE));
}

void TaskBoardTest::showsThePageWhileItLoads()
{
    m_server.setFault(QStringLiteral("/tasks"), {{"hang", true}});
    TasksWebViewScreen screen(*m_board, employeeA);
    screen.resize(900, 640);
    screen.show();
    QTRY_COMPARE_WITH_TIMEOUT(taskBoardRequests(), 1, loadLimitMs);
    // The server has not answered, and the browser is on screen with the page's progress above it.
    QVERIFY(screen.isReady());
    QVERIFY(screen.view()->isVisible());
    auto *loading = screen.findChild<QProgressBar *>(QStringLiteral("taskBoardLoading"));
    QVERIFY(loading->isVisible());
    QVERIFY(loading->value() > loading->minimum()); // a start, even before the first byte
    QVERIFY(!screen.findChild<CircularProgressIndicator *>()->isVisible());

    QSignalSpy finished(screen.view()->page(), &QWebEnginePage::loadFinished);
    m_server.reset(); // lets the held request go
    QVERIFY(finished.wait(loadLimitMs));
    QVERIFY(!loading->isVisible());
    QVERIFY(screen.view()->isVisible());
}

void TaskBoardTest::refreshLoadsThePageAgain()
{
    TasksWebViewScreen screen(*m_board, employeeA);
    screen.resize(900, 640);
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(taskBoardRequests(), 1);
    QSignalSpy loads(screen.view()->page(), &QWebEnginePage::loadFinished);
    QTest::mouseClick(screen.findChild<QToolButton *>(QStringLiteral("taskBoardRefresh")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, loadLimitMs);
    QCOMPARE(loads.first().first().toBool(), true);
    QCOMPARE(taskBoardRequests(), 2);
}

void TaskBoardTest::eachEmployeeHasTheirOwnBrowserProfile()
{
    const QString dataDir = m_dataRoot.filePath(QStringLiteral("employees"));
    auto board = std::make_unique<TaskBoard>(tasksUrl(), dataDir);
    const auto restart = [&] {
        board.reset();
        board = std::make_unique<TaskBoard>(tasksUrl(), dataDir);
    };
    QCOMPARE(visit(*board, employeeA), QStringLiteral("first nobody"));
    // A new screen, so a new browser: the page is loaded afresh, and the login is still there,
    // after a lock as after a restart.
    QCOMPARE(visit(*board, employeeA), QStringLiteral("returning 1001"));
    restart();
    QCOMPARE(visit(*board, employeeA), QStringLiteral("returning 1001"));

    // Another employee signs in on this computer: nothing of the first is there for them.
    QCOMPARE(visit(*board, employeeB), QStringLiteral("first nobody"));
    QCOMPARE(visit(*board, employeeB), QStringLiteral("returning 2002"));
    // And the first, back again, was forgotten with the change.
    QCOMPARE(visit(*board, employeeA), QStringLiteral("first nobody"));
    restart();
    QCOMPARE(visit(*board, employeeA), QStringLiteral("returning 1001"));

    // Where the login is kept, only the employee may look; nothing of the browser went into the
    // per-user data folder.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    QCOMPARE(QFile::permissions(board->storagePath()), ownerOnly);
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY2(!QDir(userData).exists(QStringLiteral("QtWebEngine")), qPrintable(userData));
}

void TaskBoardTest::escapeAndTheMouseBackButtonClose()
{
    TasksWebViewScreen screen(*m_board, employeeA);
    screen.resize(900, 640);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(loaded(screen));
    QWebEnginePage *webPage = screen.view()->page();
    QCOMPARE(runScript(webPage, QStringLiteral("window.keys = '';"
                                               "window.addEventListener('keydown', function (event) {"
                                               "  window.keys += event.key + ' ';"
                                               "}); 'listening'")),
             QStringLiteral("listening"));
    QWidget *page = screen.view()->focusProxy();
    auto *back = screen.findChild<QToolButton *>(QStringLiteral("taskBoardBack"));
    auto *title = screen.findChild<QLabel *>(QStringLiteral("taskBoardTitle"));
    QSignalSpy closing(&screen, &TasksWebViewScreen::backRequested);

    // Other keys and buttons are the page's, Escape with a modifier too.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(40, 200));
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Escape, Qt::ShiftModifier);
    QTest::mouseClick(page, Qt::ForwardButton, {}, QPoint(40, 200));
    QTRY_COMPARE_WITH_TIMEOUT(runScript(webPage, QStringLiteral("window.keys")),
                              QStringLiteral("ArrowDown Shift Escape "), loadLimitMs);
    QCOMPARE(closing.size(), 0);

    // Escape in the page and on the title bar; the mouse's back button over either.
    QTest::keyClick(page, Qt::Key_Escape);
    QCOMPARE(closing.size(), 1);
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Escape);
    QCOMPARE(closing.size(), 2);
    QTest::mouseClick(page, Qt::BackButton, {}, QPoint(40, 200));
    QCOMPARE(closing.size(), 3);
    QTest::mouseClick(title, Qt::BackButton);
    QCOMPARE(closing.size(), 4);
    // Neither reached the page.
    QCOMPARE(runScript(webPage, QStringLiteral("window.keys")), QStringLiteral("ArrowDown Shift Escape "));
    QCOMPARE(screen.view()->url(), QUrl(tasksUrl()));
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
    TasksWebViewScreen screen(board, employeeA);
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
