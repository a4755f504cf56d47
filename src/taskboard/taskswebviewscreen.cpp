#include "taskboard/taskswebviewscreen.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"
#include "taskboard/taskboard.h"

#include <QApplication>
#include <QAuthenticator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkProxyFactory>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>

namespace {
constexpr int titleBarHeight = 56;
constexpr int loadingLineHeight = 3;
constexpr int loadingLineStart = 10; // percent
constexpr int iconSize = 24;

QToolButton *iconButton(const QString &icon, const QColor &color, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(MaterialIcons::icon(icon, color, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

// Escape and the mouse's back button, which close the screen like its back arrow.
bool closesTheScreen(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent *>(event)->button() == Qt::BackButton;
    default:
        return false;
    }
}
} // namespace

TasksWebViewScreen::TasksWebViewScreen(TaskBoard &board, const QString &employeeId, QWidget *parent)
    : QWidget(parent), m_board(board), m_employeeId(employeeId), m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("tasksWebViewScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());
    layout->addWidget(m_body, 1);
    // Escape and the mouse's back button are seen before the browser takes them.
    qApp->installEventFilter(this);

    if (!m_board.url().isValid()) {
        // A clear word instead of an empty browser; there is nothing to reload.
        auto *message = new QLabel(m_board.problem(), m_body);
        message->setObjectName(QStringLiteral("taskBoardMessage"));
        message->setAccessibleName(m_board.problem());
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        message->setMargin(32);
        m_body->addWidget(message);
        m_refresh->setEnabled(false);
        return;
    }
    auto *loading = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *ring = new CircularProgressIndicator(loading);
    ring->setObjectName(QStringLiteral("taskBoardProgress"));
    ring->setAccessibleName(QStringLiteral("Loading the task board"));
    loadingLayout->addWidget(ring, 0, Qt::AlignCenter);
    m_body->addWidget(loading);
}

QWidget *TasksWebViewScreen::buildTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("taskBoardTitleBar"));
    bar->setFixedHeight(titleBarHeight);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, AppTheme::current().taskBarFill);
    bar->setPalette(palette);

    auto *back = iconButton(QStringLiteral("arrow_back"), AppTheme::current().taskBarTitle,
                            QStringLiteral("Back"), bar);
    back->setObjectName(QStringLiteral("taskBoardBack"));
    connect(back, &QToolButton::clicked, this, &TasksWebViewScreen::backRequested);

    auto *title = new QLabel(QStringLiteral("Tasks"), bar);
    title->setObjectName(QStringLiteral("taskBoardTitle"));
    title->setAccessibleName(QStringLiteral("Tasks"));
    QFont font = title->font();
    font.setPixelSize(20);
    font.setBold(true);
    title->setFont(font);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, AppTheme::current().taskBarTitle);
    title->setPalette(titlePalette);

    m_refresh = iconButton(QStringLiteral("refresh"), AppTheme::current().taskBarAction,
                           QStringLiteral("Reload the task board"), bar);
    m_refresh->setObjectName(QStringLiteral("taskBoardRefresh"));
    connect(m_refresh, &QToolButton::clicked, this, &TasksWebViewScreen::reload);

    // The page's own progress, along the bottom edge of the bar while it loads.
    m_loading = new QProgressBar(bar);
    m_loading->setObjectName(QStringLiteral("taskBoardLoading"));
    m_loading->setAccessibleName(QStringLiteral("Loading the task board"));
    m_loading->setTextVisible(false);
    m_loading->setFixedHeight(loadingLineHeight);
    QSizePolicy keepsItsRoom = m_loading->sizePolicy();
    keepsItsRoom.setRetainSizeWhenHidden(true);
    m_loading->setSizePolicy(keepsItsRoom);
    m_loading->hide();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(back);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(m_refresh);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, loadingLineHeight, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(m_loading);
    return bar;
}

void TasksWebViewScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started && m_board.url().isValid()) {
        m_started = true;
        initWebView();
    }
}

bool TasksWebViewScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (!closesTheScreen(event) || !isVisible())
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // The whole key or click is the screen's: the browser takes Escape for itself, and the back
    // button would go back in the page's history.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonRelease)
        emit backRequested();
    return true;
}

void TasksWebViewScreen::initWebView()
{
    m_view = new QWebEngineView(m_body);
    m_view->setObjectName(QStringLiteral("taskBoardView"));
    m_view->setAccessibleName(QStringLiteral("Task board"));
    // Owned by the view, so that it goes first and the profile outlives it.
    auto *page = new QWebEnginePage(m_board.profile(m_employeeId), m_view);
    m_view->setPage(page);
    m_body->addWidget(m_view);
    // Connected to this screen: a screen closed before the load ends hears nothing more.
    // As browsers do, the line starts a little way in, so that a load still waiting for its
    // first byte shows.
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading->setValue(loadingLineStart);
        m_loading->show();
    });
    connect(page, &QWebEnginePage::loadProgress, this,
            [this](int percent) { m_loading->setValue(std::max(percent, loadingLineStart)); });
    connect(page, &QWebEnginePage::loadFinished, m_loading, &QProgressBar::hide);
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &requestUrl, QAuthenticator *authenticator, const QString &proxyHost) {
                if (!m_board.proxySignIn())
                    return;
                const QList<QNetworkProxy> proxies =
                    QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(requestUrl));
                const quint16 port = proxies.isEmpty() ? 0 : proxies.constFirst().port();
                if (const auto credentials = m_board.proxySignIn()(proxyHost, port)) {
                    authenticator->setUser(credentials->user);
                    authenticator->setPassword(credentials->password);
                }
            });
    m_view->load(m_board.url());
    // The load is under way: from here on the browser shows the page as it comes, its error
    // page included.
    m_isReady = true;
    m_body->setCurrentWidget(m_view);
}

void TasksWebViewScreen::reload()
{
    if (m_view)
        m_view->reload();
}
