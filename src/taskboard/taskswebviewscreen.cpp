#include "taskboard/taskswebviewscreen.h"

#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"
#include "taskboard/taskboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
constexpr QRgb titleBarColor = 0xDFEAD6EE;
constexpr QRgb titleColor = 0xFF52728A;
constexpr QRgb refreshColor = 0xFF9C27B0;
constexpr int titleBarHeight = 56;
constexpr int iconSize = 24;

QToolButton *iconButton(const QString &icon, QRgb color, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(MaterialIcons::icon(icon, QColor::fromRgba(color), iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}
} // namespace

TasksWebViewScreen::TasksWebViewScreen(TaskBoard &board, QWidget *parent)
    : QWidget(parent), m_board(board), m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("tasksWebViewScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());
    layout->addWidget(m_body, 1);

    if (!m_board.url().isValid()) {
        // A clear word instead of an empty browser; there is nothing to reload.
        auto *message = new QLabel(m_board.problem(), m_body);
        message->setObjectName(QStringLiteral("taskBoardMessage"));
        message->setAccessibleName(m_board.problem());
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        message->setMargin(32);
        message->setStyleSheet(QStringLiteral("color: #52728a; font-size: 15px;"));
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
    palette.setColor(QPalette::Window, QColor::fromRgba(titleBarColor));
    bar->setPalette(palette);

    auto *back = iconButton(QStringLiteral("arrow_back"), titleColor, QStringLiteral("Back"), bar);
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
    titlePalette.setColor(QPalette::WindowText, QColor::fromRgba(titleColor));
    title->setPalette(titlePalette);

    m_refresh =
        iconButton(QStringLiteral("refresh"), refreshColor, QStringLiteral("Reload the task board"), bar);
    m_refresh->setObjectName(QStringLiteral("taskBoardRefresh"));
    connect(m_refresh, &QToolButton::clicked, this, &TasksWebViewScreen::reload);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    layout->addWidget(back);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(m_refresh);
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

void TasksWebViewScreen::initWebView()
{
    m_view = new QWebEngineView(m_body);
    m_view->setObjectName(QStringLiteral("taskBoardView"));
    m_view->setAccessibleName(QStringLiteral("Task board"));
    // Owned by the view, so that it goes first and the profile outlives it.
    auto *page = new QWebEnginePage(m_board.profile(), m_view);
    m_view->setPage(page);
    m_body->addWidget(m_view);
    // Connected to this screen: a screen closed before the load ends hears nothing more.
    connect(page, &QWebEnginePage::loadFinished, this, &TasksWebViewScreen::showPage);
    m_view->load(m_board.url());
}

void TasksWebViewScreen::showPage()
{
    if (m_isReady)
        return;
    m_isReady = true;
    // Whatever came back, the browser's own error page included, is now the employee's to see.
    m_body->setCurrentWidget(m_view);
    emit ready();
}

void TasksWebViewScreen::reload()
{
    if (m_view)
        m_view->reload();
}
