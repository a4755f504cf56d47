/*
 * Builds the tray icon, its context menu and the badge artwork from a TrayState. The constructor
 * wires some menu actions to TrayIcon's own signals and others straight to TrayState slots.
 * redraw() runs on each changed signal and pulls the current DayGlance to update the tooltip, the
 * tap action's text and enabled state, and whether Sync Now is shown. The badge image is rebuilt
 * only when the glance's state differs from the one last drawn, and it is painted at several sizes
 * for the platform to choose from.
 */
#include "gui/tray/trayicon.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/svgpicture.h"
#include "workday/traystate.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {
// Each badge is rendered at every one of these sizes, and QIcon picks the nearest to what the tray
// asks for.
constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128};

// The app's icon where the program has set one, else the logo.
QPixmap appPixmap(int size)
{
    if (const QIcon icon = QGuiApplication::windowIcon(); !icon.isNull())
        return icon.pixmap(size, size);
    return SvgPicture::pixmap(QStringLiteral(":/assets/Alogo.svg"), size);
}

// A round badge in the lower right corner: hollow while not checked in, a tick on green while
// checked in, an upload on orange while records wait.
QPixmap badged(DayGlance::State state, int size)
{
    // The badge is a disc half the icon's side, in the lower right corner, with a ring at least 1
    // px wide. For example, size 32 gives a diameter of 16 and a ring of 2.
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QRect(0, 0, size, size), appPixmap(size));
    const qreal diameter = size * 0.5;
    const qreal ring = std::max(1.0, size / 16.0);
    const QRectF badge(size - diameter, size - diameter, diameter, diameter);
    // The card-coloured disc goes down first, so the coloured inner disc sits inside a ring that
    // sets it off from the app image.
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::current().card);
    painter.drawEllipse(badge);
    const QRectF inner = badge.adjusted(ring, ring, -ring, -ring);
    const AppTheme &theme = AppTheme::current();
    QString glyph;
    switch (state) {
    // Not checked in returns early: an outline inset by one more ring width, with no fill and no
    // glyph.
    case DayGlance::State::NotCheckedIn:
        painter.setPen(QPen(theme.outline, ring * 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(inner.adjusted(ring, ring, -ring, -ring));
        return image;
    case DayGlance::State::CheckedIn:
        painter.setBrush(AppTheme::current().severity(Severity::Success));
        glyph = QStringLiteral("check");
        break;
    case DayGlance::State::Waiting:
        painter.setBrush(AppTheme::current().severity(Severity::PartialSuccess));
        glyph = QStringLiteral("arrow_upward");
        break;
    }
    painter.drawEllipse(inner);
    // The glyph is 80% of the inner disc. At size 32 the inner disc is 12, giving a glyph of 10,
    // which is drawn. At size 24 the inner disc is 9, giving 7, which is skipped.
    const int glyphSize = qRound(inner.width() * 0.8);
    // Too small to read: the colour says it.
    if (glyphSize >= 8)
        painter.drawPixmap(inner.center() - QPointF(glyphSize, glyphSize) / 2,
                           MaterialIcons::pixmap(glyph, AppTheme::current().onFill, glyphSize));
    return image;
}
} // namespace

// m_menu is owned through the unique_ptr, and m_icon is a child of this object.
TrayIcon::TrayIcon(TrayState &state, QObject *parent)
    : QObject(parent), m_state(state), m_menu(std::make_unique<QMenu>()), m_icon(new QSystemTrayIcon(this))
{
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    QAction *open = m_menu->addAction(QStringLiteral("Open Vorlane"));
    open->setObjectName(QStringLiteral("trayOpen"));
    m_menu->addSeparator();
    // The tap action starts with no text; redraw() sets its label and enabled state from the
    // glance.
    m_tap = m_menu->addAction(QString());
    m_tap->setObjectName(QStringLiteral("trayTap"));
    m_sync = m_menu->addAction(QStringLiteral("Sync Now"));
    m_sync->setObjectName(QStringLiteral("traySync"));
    m_menu->addSeparator();
    QAction *settings = m_menu->addAction(QStringLiteral("Settings..."));
    settings->setObjectName(QStringLiteral("traySettings"));
    QAction *about = m_menu->addAction(QStringLiteral("About Vorlane"));
    about->setObjectName(QStringLiteral("trayAbout"));
    QAction *quit = m_menu->addAction(QStringLiteral("Quit Vorlane"));
    quit->setObjectName(QStringLiteral("trayQuit"));
    m_icon->setContextMenu(m_menu.get());

    connect(open, &QAction::triggered, this, &TrayIcon::openRequested);
    // Tap and Sync go directly to TrayState rather than through TrayIcon's signals.
    connect(m_tap, &QAction::triggered, &m_state, &TrayState::tap);
    connect(m_sync, &QAction::triggered, &m_state, &TrayState::syncNow);
    connect(settings, &QAction::triggered, this, &TrayIcon::settingsRequested);
    connect(about, &QAction::triggered, this, &TrayIcon::aboutRequested);
    connect(quit, &QAction::triggered, this, &TrayIcon::quitRequested);
    // A single click or a double click opens the app; all other activation reasons are ignored.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit openRequested();
    });
    connect(m_icon, &QSystemTrayIcon::messageClicked, this, &TrayIcon::notificationClicked);
    // The menu says what applies at the moment it opens.
    connect(m_menu.get(), &QMenu::aboutToShow, &m_state, &TrayState::refresh);
    connect(&m_state, &TrayState::changed, this, &TrayIcon::redraw);
    // m_shownState starts empty, so this first redraw always sets the icon.
    redraw();
}

TrayIcon::~TrayIcon()
{
    // m_menu is destroyed before the QObject base deletes the child tray icon, so the icon is
    // detached from the menu first.
    m_icon->setContextMenu(nullptr);
}

void TrayIcon::show()
{
    m_icon->show();
}

void TrayIcon::notify(const QString &text)
{
    // The notification carries the badge for the current state as its icon.
    m_icon->showMessage(QStringLiteral("Vorlane"), text, iconFor(m_state.glance().state));
}

QIcon TrayIcon::iconFor(DayGlance::State state)
{
    QIcon icon;
    for (const int size : iconSizes)
        icon.addPixmap(badged(state, size));
    return icon;
}

void TrayIcon::redraw()
{
    const DayGlance &glance = m_state.glance();
    if (m_shownState != glance.state) {
        m_shownState = glance.state;
        m_icon->setIcon(iconFor(glance.state));
    }
    m_icon->setToolTip(glance.toolTip);
    m_tap->setText(glance.tapLabel);
    m_tap->setEnabled(glance.tapEnabled);
    // Sync Now is hidden, not disabled, while the glance offers no sync.
    m_sync->setVisible(glance.offersSync);
}
