#include "taskboard/taskboard.h"

#include "taskboard/taskswebviewscreen.h"
#include "taskboard/webenginesandbox.h"

#include <QDir>
#include <QFile>
#include <QWebEngineProfile>

namespace {
// Names the profile's folder under the data folder.
const QString profileName = QStringLiteral("taskboard");
} // namespace

TaskBoard::TaskBoard(const QString &address, const QString &dataDir)
    : m_storagePath(QDir(dataDir).filePath(profileName))
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (address.trimmed().isEmpty())
        m_problem =
            QStringLiteral("The task board is not set up: task_board_url is missing from the configuration.");
    else if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        m_problem =
            QStringLiteral("The task board address in task_board_url is not a web address (http or https).");
    else
        m_url = url;
}

TaskBoard::~TaskBoard() = default;

QWebEngineProfile *TaskBoard::profile()
{
    if (!m_profile) {
        WebEngineSandbox::prepare();
        // The employee's login to the task board lives in here: for their eyes only.
        QDir().mkpath(m_storagePath);
        QFile::setPermissions(m_storagePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_profile = std::make_unique<QWebEngineProfile>(profileName);
        m_profile->setPersistentStoragePath(m_storagePath);
        m_profile->setCachePath(QDir(m_storagePath).filePath(QStringLiteral("cache")));
        // The task board's login cookie is what has to survive a restart.
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    return m_profile.get();
}

TasksWebViewScreen *TaskBoard::createScreen()
{
    return new TasksWebViewScreen(*this);
}

QWidget *TaskBoard::openScreen(std::function<void(QWidget *screen)> closeRequested)
{
    TasksWebViewScreen *screen = createScreen();
    QObject::connect(screen, &TasksWebViewScreen::backRequested, screen,
                     [screen, closeRequested] { closeRequested(screen); });
    return screen;
}
