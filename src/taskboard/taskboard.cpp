#include "taskboard/taskboard.h"

#include "taskboard/taskswebviewscreen.h"
#include "taskboard/webenginesandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace {

// Names the task board's folder under the data folder.
const QString folderName = QStringLiteral("taskboard");

// Points Qt's per-user data folder (which Qt looks up afresh each time) at another folder while
// it lives.
class DataHomeOverride
{
public:
    explicit DataHomeOverride(const QString &folder)
        : m_wasSet(qEnvironmentVariableIsSet(variable)), m_previous(qgetenv(variable))
    {
        qputenv(variable, QFile::encodeName(folder));
    }
    ~DataHomeOverride()
    {
        if (m_wasSet)
            qputenv(variable, m_previous);
        else
            qunsetenv(variable);
    }
    DataHomeOverride(const DataHomeOverride &) = delete;
    DataHomeOverride &operator=(const DataHomeOverride &) = delete;

private:
    static constexpr char variable[] = "XDG_DATA_HOME";
    bool m_wasSet;
    QByteArray m_previous;
};

} // namespace

TaskBoard::TaskBoard(const QString &address, const QString &dataDir)
    : m_folders(QDir(dataDir).absoluteFilePath(folderName))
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

QWebEngineProfile *TaskBoard::profile(const QString &employeeId)
{
    if (m_profile && m_profileOwner == employeeId)
        return m_profile.get();
    WebEngineSandbox::prepare();
    const bool firstOfThisRun = !m_profile && m_retired.empty();
    if (m_profile)
        retireProfile();
    const QString folder = m_folders.folderFor(employeeId);
    // No browser of this run has written anywhere yet, so nothing writes into a former folder.
    if (firstOfThisRun)
        m_folders.removeFormer();
    m_profile = makeProfile(folder);
    m_profileOwner = employeeId;
    return m_profile.get();
}

std::unique_ptr<QWebEngineProfile> TaskBoard::makeProfile(const QString &folder) const
{
    std::unique_ptr<QWebEngineProfile> profile;
    {
        // A new profile writes its first preferences file under Qt's data folder before it is
        // given its own path: that too belongs in the employee's folder.
        const DataHomeOverride dataHome(folder);
        profile = std::make_unique<QWebEngineProfile>(QFileInfo(folder).fileName());
    }
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
    // The task board's login cookie is what has to survive a restart.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}

void TaskBoard::retireProfile()
{
    // Its browser may write into its folder until the web engine stops, so the folder itself
    // goes at the next start; the login and the cache go now.
    m_profile->cookieStore()->deleteAllCookies();
    m_profile->clearHttpCache();
    m_retired.push_back(std::move(m_profile));
}

TasksWebViewScreen *TaskBoard::createScreen(const QString &employeeId)
{
    return new TasksWebViewScreen(*this, employeeId);
}

QWidget *TaskBoard::openScreen(const QString &employeeId, std::function<void(QWidget *screen)> closeRequested)
{
    TasksWebViewScreen *screen = createScreen(employeeId);
    QObject::connect(screen, &TasksWebViewScreen::backRequested, screen,
                     [screen, closeRequested] { closeRequested(screen); });
    return screen;
}
