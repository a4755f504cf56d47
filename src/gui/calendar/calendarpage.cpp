/*
 * Builds the main calendar screen: a header with the logo, the network pill and the name chip's
 * menu, above a stacked body that holds a loading spinner and the scrolling content of panels.
 * CalendarPageState drives the page through its signals, and the handlers redraw only the panels
 * each change touches. The panels switch between one column and three columns whenever the scroll
 * viewport is resized. Starting the state, the network watch and the sync counter waits until
 * after the first paint. The overlays and dialogs placed on the window are deleted with the page.
 */
#include "gui/calendar/calendarpage.h"

#include "account/appservices.h"
#include "attendance/networkstatusstate.h"
#include "attendance/syncstatusstate.h"
#include "calendar/calendarpagestate.h"
#include "core/timings.h"
#include "gui/about/aboutdialog.h"
#include "gui/attendance/networkstatusindicator.h"
#include "gui/attendance/syncnotificationview.h"
#include "gui/attendance/syncstatuswidget.h"
#include "gui/calendar/calendarheader.h"
#include "gui/calendar/calendarpanels.h"
#include "gui/calendar/checkoutoverlay.h"
#include "gui/calendar/colorlegend.h"
#include "gui/calendar/daydetailscard.h"
#include "gui/calendar/forgottencheckoutnotice.h"
#include "gui/calendar/monthgridwidget.h"
#include "gui/calendar/monthlysummarypanel.h"
#include "gui/calendar/timeoutdialog.h"
#include "gui/calendar/todaytable.h"
#include "gui/late/latereasonscreen.h"
#include "gui/leave/annualleaverequestmodal.h"
#include "gui/navigation/navigator.h"
#include "gui/settings/settingsdialog.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/afterfirstpaint.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/elidedtoolbutton.h"
#include "gui/widgets/gradientbackground.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/svgpicture.h"

#include <QCoroFuture>
#include <QEvent>
#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// These widths feed both wideMinimumWidth and the three-column arrangement, so changing one
// changes where the page switches layouts.
constexpr int leftColumnWidth = 259;
constexpr int gapWidth = 33;
constexpr int centreMaxWidth = 700;
constexpr int rightColumnWidth = 220;
constexpr int panelSpacing = 16;
constexpr int contentMargin = 16;

// A column of panels: on `owner`, or to be placed in another layout.
QVBoxLayout *column(QWidget *owner)
{
    // With an owner, the layout installs itself on that widget. With nullptr, it is left free to
    // be nested inside another layout.
    auto *layout = owner ? new QVBoxLayout(owner) : new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(panelSpacing);
    return layout;
}
} // namespace

CalendarPage::CalendarPage(AppServices &services, Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_services(services), m_navigator(navigator),
      m_state(new CalendarPageState(services, navigator.workday(), this))
{
    setObjectName(QStringLiteral("calendarPage"));
    // The first frame shows what the settings store holds: read before the parts are built, each
    // is drawn once from it.
    m_state->readLocalDay();
    // Both states are children of the page, so they live exactly as long as it.
    auto *network =
        new NetworkStatusState(services.attendance, services.connectivity, services.background, this);
    auto *sync = new SyncStatusState(services.attendance, services.database, services.background,
                                     services.timings.pendingRecount, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader(*network));

    // Index 0 is the loading spinner and index 1 the content. showContentOnceKnown moves to 1 and
    // nothing moves back.
    m_body = new QStackedWidget(this);
    auto *loading = new QWidget(m_body);
    auto *centring = new QGridLayout(loading);
    auto *spinner = new CircularProgressIndicator(loading);
    spinner->setObjectName(QStringLiteral("calendarLoading"));
    centring->addWidget(spinner, 0, 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_body->addWidget(buildContent(*sync));
    layout->addWidget(m_body, 1);

    CalendarPageState &state = *m_state;
    // A user change only alters the name chip's text; its elided form is recomputed by the button.
    connect(&state, &CalendarPageState::userChanged, this,
            [this] { m_nameChip->setFullText(m_state->nameChipText()); });
    connect(&state, &CalendarPageState::loadingChanged, this, &CalendarPage::showContentOnceKnown);
    connect(&state, &CalendarPageState::entriesChanged, this, &CalendarPage::showContentOnceKnown);
    // These three panels depend on the day entries, so every change to entries, calendar data or
    // loading redraws all three.
    const auto redrawDays = [this] {
        m_monthGrid->refresh();
        m_dayDetails->redraw();
        m_todayTable->redraw();
    };
    connect(&state, &CalendarPageState::entriesChanged, this, redrawDays);
    connect(&state, &CalendarPageState::calendarDataChanged, this, redrawDays);
    connect(&state, &CalendarPageState::calendarLoadChanged, this, [this, redrawDays] {
        redrawDays();
        m_monthLoadNotice->refresh();
    });
    // A new today also changes the header title and the monthly summary.
    connect(&state, &CalendarPageState::todayChanged, this, [this, redrawDays] {
        redrawDays();
        m_calendarHeader->refresh();
        m_summary->refresh();
    });
    connect(&state, &CalendarPageState::selectionChanged, this, [this] {
        m_calendarHeader->refresh();
        m_monthGrid->refresh();
        m_dayDetails->redraw();
        m_summary->refresh();
    });
    connect(&state, &CalendarPageState::summaryChanged, m_summary, &MonthlySummaryPanel::refresh);
    connect(&state, &CalendarPageState::leaveBalanceChanged, this, [this] {
        m_annualLeave->refresh();
        m_annualLeave->setVisible(m_state->hasAnnualLeaveData());
    });
    // The check-out overlay exists only while a confirmation is shown, so it is redrawn only then.
    connect(&state, &CalendarPageState::buttonsChanged, this, [this] {
        m_dayDetails->redrawButtons();
        if (m_overlay)
            m_overlay->redraw();
    });
    connect(&state, &CalendarPageState::confirmationChanged, this, &CalendarPage::showTimeOutConfirmation);
    // The dialog sits on the window, not the page. Its pointer is kept so the destructor can
    // remove it, and its end goes to the state's countdownFinished.
    connect(&state, &CalendarPageState::timeOutDialogRequested, this,
            [this](const TimeOutDialogTexts &texts, int remainingSeconds) {
                auto *dialog =
                    new TimeOutDialog(texts, remainingSeconds, m_services.timings.countdownTick, window());
                connect(dialog, &TimeOutDialog::finished, m_state, &CalendarPageState::countdownFinished);
                m_timeOutDialog = dialog;
                dialog->open();
            });
    connect(&state, &CalendarPageState::messageRequested, this, &CalendarPage::showMessage);
    connect(&state, &CalendarPageState::syncNotificationRequested, this,
            [this, sync](const AttendanceResult &result) {
                SyncNotificationView::show(&m_navigator, result);
                // A tap was stored or records went out: the banner counts again at once.
                sync->recount();
            });
    connect(&state, &CalendarPageState::lockScreenRequested, this, [this] { m_navigator.openLockPage(); });
    // A finished sync is announced, then the state is told which records went out.
    connect(sync, &SyncStatusState::syncFinished, this, [this](const AttendanceResult &result) {
        SyncNotificationView::show(&m_navigator, result);
        m_state->recordsSynced(result);
    });

    // The workday calls back into the page to open the late-reason screen. The task it gets back
    // finishes only when that screen closes.
    state.workday().setLateReasonOpener(
        [this](LateArrival arrival) { return openLateReasonScreen(std::move(arrival)); });

    // Called once now, because readLocalDay may already hold today's entries and the content can
    // show without waiting for a signal.
    showContentOnceKnown();
    // The connection watch, the database and the server follow the first frame.
    AfterFirstPaint::run(*this, [this, network, sync] {
        m_state->initialize();
        network->start();
        sync->start();
    });
}

CalendarPage::~CalendarPage()
{
    // The overlays sit on the window, above every screen: they go with this one.
    delete m_overlay;
    delete m_timeOutDialog;
    delete m_leaveRequest;
}

// The header has a fixed 64-pixel height. The stretch after the logo pushes the network pill and
// the name chip to the right edge.
QWidget *CalendarPage::buildHeader(NetworkStatusState &network)
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("calendarHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(64);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    auto *logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("calendarLogo"));
    logo->setAccessibleName(QStringLiteral("Vorlane"));
    logo->setPixmap(SvgPicture::pixmap(QStringLiteral(":/assets/Alogo.svg"), 40));
    logo->setFixedWidth(60);
    layout->addWidget(logo);
    layout->addStretch();
    layout->addWidget(new NetworkStatusIndicator(network, header), 0, Qt::AlignVCenter);

    m_nameChip = new ElidedToolButton(header);
    m_nameChip->setObjectName(QStringLiteral("nameChip"));
    m_nameChip->setFullText(m_state->nameChipText());
    m_nameChip->setIcon(
        MaterialIcons::icon(QStringLiteral("account_circle"), AppTheme::current().primary, 20));
    m_nameChip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_nameChip->setPopupMode(QToolButton::InstantPopup);
    m_nameChip->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*m_nameChip, AppTheme::Role::Tonal);
    // The menu is a child of the chip and opens on the first press because of InstantPopup.
    auto *menu = new QMenu(m_nameChip);
    menu->setObjectName(QStringLiteral("userMenu"));
    QAction *settings =
        menu->addAction(MaterialIcons::icon(QStringLiteral("settings"), AppTheme::current().onSurfaceVariant),
                        QStringLiteral("Settings..."));
    settings->setObjectName(QStringLiteral("settingsAction"));
    // The view's own: the dialog is no business of the page's state.
    connect(settings, &QAction::triggered, this, [this] {
        // UniqueConnection means choosing Settings again never connects the same dialog to the
        // rebuild twice.
        SettingsDialog *dialog = SettingsDialog::openOn(m_services, window());
        connect(dialog, &SettingsDialog::contrastChanged, &m_navigator, &Navigator::rebuildTopScreen,
                Qt::UniqueConnection);
    });
    menu->addSeparator();
    QAction *logout = menu->addAction(
        MaterialIcons::icon(QStringLiteral("logout"), AppTheme::current().severity(Severity::Error)),
        QStringLiteral("Logout"));
    logout->setObjectName(QStringLiteral("logoutAction"));
    // Only Logout carries data. The menu's triggered handler passes every action's data string to
    // the state, so Settings and About send an empty string.
    logout->setData(QStringLiteral("logout"));
    QAction *about = menu->addAction(MaterialIcons::icon(QStringLiteral("info"), AppTheme::current().primary),
                                     QStringLiteral("About Vorlane"));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, [this] { AboutDialog::open(m_services, window()); });
    connect(menu, &QMenu::triggered, m_state,
            [this](QAction *action) { m_state->menuItemChosen(action->data().toString()); });
    m_nameChip->setMenu(menu);
    layout->addWidget(m_nameChip);
    return header;
}

// Builds page index 1: a gradient background holding a scroll area whose content column has the
// sync banner, the forgotten check-out notice and the responsive area with all the panels.
QWidget *CalendarPage::buildContent(SyncStatusState &sync)
{
    auto *background = new GradientBackground(m_body);
    auto *outer = new QVBoxLayout(background);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(background);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("calendarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a Tab stop of its own: it scrolls to whichever control has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Placed before it is filled: placing a filled column would style all of it once more.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("calendarColumn"));
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
    layout->setSpacing(panelSpacing);
    layout->addWidget(new SyncStatusWidget(sync, content));
    auto *forgotten = new ForgottenCheckOutNotice(*m_state, content);
    // The notice redraws itself directly from the state; the page does not relay this signal.
    connect(m_state, &CalendarPageState::forgottenCheckOutChanged, forgotten,
            &ForgottenCheckOutNotice::refresh);
    layout->addWidget(forgotten);

    // Every panel is created as a child of this area, so arrangePanels can swap layouts without
    // moving any widget.
    m_area = new QWidget(content);
    m_area->setObjectName(QStringLiteral("responsiveArea"));
    m_legend = new CalendarColorLegend(m_area);
    m_calendarHeader = new CalendarHeader(*m_state, m_area);
    // The grid inside a card with rounded corners.
    m_monthGridCard = new Card(QStringLiteral("monthGridCard"), m_area);
    auto *gridLayout = new QVBoxLayout(m_monthGridCard);
    const int inset = CalendarHeader::gridInset;
    gridLayout->setContentsMargins(inset, inset, inset, inset);
    m_monthLoadNotice = new MonthLoadNotice(*m_state, m_monthGridCard);
    gridLayout->addWidget(m_monthLoadNotice);
    m_monthGrid = new MonthGridWidget(*m_state, m_monthGridCard);
    gridLayout->addWidget(m_monthGrid);
    m_dayDetails = new DayDetailsCard(*m_state, m_area);
    m_absenceWarning = new AbsenceWarning(m_area);
    m_summary = new MonthlySummaryPanel(*m_state, m_area);
    auto *taskBoard = new TaskBoardButton(m_area);
    connect(taskBoard, &TaskBoardButton::clicked, this, [this] { m_navigator.openTaskBoard(); });
    m_taskBoardButton = taskBoard;
    m_annualLeave = new AnnualLeavePanel(*m_state, m_area);
    connect(m_annualLeave, &AnnualLeavePanel::requestClicked, this, &CalendarPage::openLeaveRequest);
    m_todayTable = new TodayTable(*m_state, m_area);
    layout->addWidget(m_area);
    layout->addStretch();
    // The filter routes the viewport's resize events to eventFilter, and those drive the choice of
    // layout.
    scroll->viewport()->installEventFilter(this);
    outer->addWidget(scroll);
    // The page starts in one column; the first viewport resize switches to three columns if the
    // width allows.
    arrangePanels(false);
    return background;
}

void CalendarPage::showContentOnceKnown()
{
    // Today's entries as loaded earlier today stand in while the server's list is on its way;
    // once shown, the content stays.
    if (m_state->isLoading() && !m_state->attendanceLogs().contains(m_state->today()))
        return;
    m_body->setCurrentIndex(1);
}

bool CalendarPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport's resizes matter here. The event is always passed on to the base class, so
    // it is never swallowed.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitToWidth();
    return QWidget::eventFilter(watched, event);
}

void CalendarPage::fitToWidth()
{
    // The area's width: the viewport less the content margins. One column makes the page taller
    // and brings the scroll bar, which only narrows the viewport further, so the choice holds.
    const bool wide = CalendarPageState::isWideLayout(m_scroll->viewport()->width() - 2 * contentMargin,
                                                      wideMinimumWidth());
    // Rebuilding happens only when the choice flips, not on every resize.
    if (wide != m_wide)
        arrangePanels(wide);
}

// Adds the fixed columns, both gaps and the widest minimum among the centre panels. A centre of
// 400 pixels gives 259 + 66 + 400 + 220 = 945.
int CalendarPage::wideMinimumWidth() const
{
    int centre = 0;
    const QWidget *const centrePanels[] = {m_calendarHeader, m_monthGridCard, m_dayDetails, m_absenceWarning};
    for (const QWidget *panel : centrePanels)
        centre = std::max(centre, panel->minimumSizeHint().width());
    return leftColumnWidth + 2 * gapWidth + centre + rightColumnWidth;
}

void CalendarPage::arrangePanels(bool wide)
{
    m_wide = wide;
    // The panels stay children of the area in both arrangements; only the layouts change. Moved
    // to other parents, styled panels would be styled all over again (a wide first frame paid
    // for that twice).
    delete m_area->layout();
    const QList<QWidget *> left{m_legend, m_summary};
    const QList<QWidget *> centre{m_calendarHeader, m_monthGridCard, m_dayDetails, m_absenceWarning};
    const QList<QWidget *> right{m_taskBoardButton, m_annualLeave, m_todayTable};
    const QList<QWidget *> panels{m_legend,          m_calendarHeader, m_monthGridCard,
                                  m_dayDetails,      m_absenceWarning, m_summary,
                                  m_taskBoardButton, m_annualLeave,    m_todayTable};
    // Clears the fixed and maximum widths a previous wide arrangement may have set, so one column
    // can size the panels freely.
    for (QWidget *panel : panels) {
        panel->setMinimumWidth(0);
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
    }

    if (!wide) {
        QVBoxLayout *single = column(m_area);
        for (QWidget *panel : panels)
            single->addWidget(panel);
    } else {
        auto *row = new QHBoxLayout(m_area);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        const auto stacked = [](const QList<QWidget *> &members) {
            QVBoxLayout *layout = column(nullptr);
            for (QWidget *member : members)
                layout->addWidget(member);
            layout->addStretch();
            return layout;
        };
        // The side columns get fixed widths, and the centre panels may grow no wider than 700
        // pixels.
        for (QWidget *panel : left)
            panel->setFixedWidth(leftColumnWidth);
        for (QWidget *panel : centre)
            panel->setMaximumWidth(centreMaxWidth);
        for (QWidget *panel : right)
            panel->setFixedWidth(rightColumnWidth);
        row->addLayout(stacked(left));
        row->addSpacing(gapWidth);
        // Stretches on both sides, with a weight of 1000 on the centre stack, let the centre take
        // almost all the spare width up to its maximum, then keep it centred.
        auto *middle = new QHBoxLayout;
        middle->addStretch();
        middle->addLayout(stacked(centre), 1000);
        middle->addStretch();
        row->addLayout(middle, 1);
        row->addSpacing(gapWidth);
        row->addLayout(stacked(right));
    }
    // Every panel is shown after the rearrangement except the annual leave panel, which stays
    // hidden without leave data, as in the leaveBalanceChanged handler.
    for (QWidget *panel : panels)
        panel->setVisible(panel != m_annualLeave || m_state->hasAnnualLeaveData());
}

void CalendarPage::showTimeOutConfirmation()
{
    // When the state no longer wants the confirmation, the overlay is removed. Otherwise one
    // overlay is created on the window and opened, and later calls leave it as it is.
    if (!m_state->showTimeOutConfirmation()) {
        delete m_overlay;
        return;
    }
    if (!m_overlay) {
        m_overlay = new CheckOutOverlay(*m_state, window());
        m_overlay->open();
    }
}

void CalendarPage::openLeaveRequest()
{
    // The modal gets no remaining balance at all, rather than zero, when no leave data has
    // arrived.
    const std::optional<int> remaining =
        m_state->hasAnnualLeaveData() ? std::optional(m_state->remainingAnnualLeave()) : std::nullopt;
    auto *dialog = new AnnualLeaveRequestModal(m_services, m_navigator, remaining, window());
    m_leaveRequest = dialog;
    // The lambda captures the state's pointer, not the page, and the state is the connection's
    // context, so it runs only while the state exists. Only an accepted request reloads the leave
    // balance.
    connect(dialog, &AnnualLeaveRequestModal::closed, m_state, [state = m_state](bool accepted) {
        if (accepted)
            state->reloadLeave();
    });
    dialog->open();
}

QCoro::Task<> CalendarPage::openLateReasonScreen(LateArrival arrival)
{
    // The screen is a child of the navigator and is pushed onto it as its own screen.
    auto *screen =
        new LateReasonScreen(m_services, m_navigator, m_state->workday(), std::move(arrival), &m_navigator);
    // Also finished should the screen go without a word (its window torn down).
    QFuture<void> closed = QtFuture::connect(screen, &LateReasonScreen::closed);
    m_navigator.push(screen);
    // The coroutine waits here until the screen's closed signal fires; only then does the task
    // handed to the workday finish.
    co_await closed;
}

void CalendarPage::showMessage(const QString &text, Severity severity, int durationMs)
{
    // The page's messages go through the navigator, with the severity turned into the current
    // theme's colour.
    m_navigator.showMessage(text, AppTheme::current().severity(severity), durationMs);
}
