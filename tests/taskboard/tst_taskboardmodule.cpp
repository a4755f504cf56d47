#include "devserver.h"
#include "gui/navigation/navigator.h"
#include "gui/shell/taskboardloader.h"
#include "gui/theme/apptheme.h"
#include "signin/signinkeys.h"
#include "testservices.h"
#include "testtheme.h"
#include "webenginetesting.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using WebEngineTesting::loadLimitMs;
using WebEngineTesting::shownOnScreen;
using WebEngineTesting::showsTaskBoardPage;

// The task board the app's way: this program links no web engine and starts without OpenGL
// sharing, like the app; the board comes from the module on the first visit.
class TaskBoardModuleTest : public QObject
{
    Q_OBJECT

public:
    explicit TaskBoardModuleTest(const QString &dataRoot) : m_dataRoot(dataRoot) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensAndClosesTheTaskBoard();
    void closingWhileLoadingIsHarmless();
    void opensForTheEmployeeSignedIn();

private:
    int taskBoardRequests();
    // Whether the last request for the task board carried the cookie of an earlier visit.
    bool lastVisitReturning();
    // The module's screen class is its own: it is known here by its name and its Qt parts.
    QWidget *view() const
    {
        return m_navigator->currentScreen()->findChild<QWidget *>(QStringLiteral("taskBoardView"));
    }
    bool pageShown() const { return view() && view()->isVisible(); }
    void clickBack() const
    {
        QTest::mouseClick(
            m_navigator->currentScreen()->findChild<QToolButton *>(QStringLiteral("taskBoardBack")),
            Qt::LeftButton);
    }

    QString m_dataRoot;
    DevServer m_server;
    std::unique_ptr<TaskBoardLoader> m_loader;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<Navigator> m_navigator;
    QWidget *m_calendar = nullptr;
};

void TaskBoardModuleTest::initTestCase()
{
    applyTestTheme();
    QVERIFY2(m_server.start(), qPrintable(m_server.output()));
    m_loader = std::make_unique<TaskBoardLoader>(QStringLiteral(VORLANE_TASKBOARD_MODULE_PATH),
                                                 m_server.baseUrl() + u"/tasks", m_dataRoot);
}

void TaskBoardModuleTest::init()
{
    m_server.reset();
    m_services = std::make_unique<TestServices>(m_server.baseUrl());
    m_navigator = std::make_unique<Navigator>(m_services->app());
    m_navigator->resize(900, 640);
    m_services->settings->writeString(SettingsKeys::employeeId, QStringLiteral("1001"));
    m_calendar = new QWidget;
    m_navigator->push(m_calendar);
    m_loader->attachTo(*m_navigator, m_services->accounts);
    m_navigator->show();
}

void TaskBoardModuleTest::cleanup()
{
    // Screens go before the loader that made them.
    m_navigator.reset();
    m_services.reset();
}

int TaskBoardModuleTest::taskBoardRequests()
{
    const QJsonArray log = m_server.requests();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const QJsonValue &request) {
        return request[QStringLiteral("path")].toString() == u"/tasks";
    }));
}

bool TaskBoardModuleTest::lastVisitReturning()
{
    const QJsonArray log = m_server.requests();
    return log.last()[QStringLiteral("headers")].toObject().contains(QStringLiteral("cookie"));
}

void TaskBoardModuleTest::opensAndClosesTheTaskBoard()
{
    // Any warning (the web engine finding no OpenGL sharing, say) fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_navigator->openTaskBoard();
    QPointer<QWidget> screen = m_navigator->currentScreen();
    QCOMPARE(screen->objectName(), QStringLiteral("tasksWebViewScreen"));
    QVERIFY(pageShown());
    // The page is drawn, so the browser renders in a program that did not prepare for it at start.
    QTRY_VERIFY_WITH_TIMEOUT(showsTaskBoardPage(shownOnScreen(*view())), loadLimitMs);
    QCOMPARE(taskBoardRequests(), 1);

    clickBack();
    QCOMPARE(m_navigator->currentScreen(), m_calendar);
    QTRY_VERIFY(screen.isNull());
}

void TaskBoardModuleTest::closingWhileLoadingIsHarmless()
{
    // Any warning (a late callback on a closed screen, a page left behind) fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_server.setFault(QStringLiteral("/tasks"), {{"hang", true}});

    m_navigator->openTaskBoard();
    QPointer<QWidget> screen = m_navigator->currentScreen();
    QTRY_COMPARE_WITH_TIMEOUT(taskBoardRequests(), 1, loadLimitMs); // the load is under way
    clickBack();
    QCOMPARE(m_navigator->currentScreen(), m_calendar);
    QTRY_VERIFY(screen.isNull());
    m_server.reset(); // lets the held request go

    // The next visit starts a new browser and loads the task board.
    m_navigator->openTaskBoard();
    QPointer<QWidget> second = m_navigator->currentScreen();
    QVERIFY(second != m_calendar);
    QTRY_VERIFY_WITH_TIMEOUT(showsTaskBoardPage(shownOnScreen(*view())), loadLimitMs);
    QVERIFY(taskBoardRequests() >= 1);
    clickBack();
    QTRY_VERIFY(second.isNull());
}

void TaskBoardModuleTest::opensForTheEmployeeSignedIn()
{
    const auto visit = [this] {
        m_navigator->openTaskBoard();
        QPointer<QWidget> screen = m_navigator->currentScreen();
        const int before = taskBoardRequests();
        if (!QTest::qWaitFor(
                [&] { return taskBoardRequests() > before && showsTaskBoardPage(shownOnScreen(*view())); },
                loadLimitMs))
            return QStringLiteral("not shown");
        const bool returning = lastVisitReturning();
        clickBack();
        return QString::fromLatin1(returning ? "returning" : "first");
    };
    visit();
    QCOMPARE(visit(), QStringLiteral("returning"));
    // The lock screen's "Sign in with different account", then another employee signs in.
    m_services->settings->clear();
    m_services->settings->writeString(SettingsKeys::employeeId, QStringLiteral("2002"));
    QCOMPARE(visit(), QStringLiteral("first"));
    QCOMPARE(visit(), QStringLiteral("returning"));
}

int main(int argc, char *argv[])
{
    return WebEngineTesting::run<TaskBoardModuleTest>(argc, argv);
}

#include "tst_taskboardmodule.moc"
