/*
 * Builds the small panels that sit around the month on the calendar page: the fixed time-out
 * reminder, the task board link, the month's load-failure notice and the annual leave balance.
 * Each is laid out once in its constructor from theme colours and icon labels. The two that read a
 * CalendarPageState keep a reference to it and show its current values only when refresh() runs,
 * which their constructors call once. User actions leave these widgets either by a direct
 * connection to a CalendarPageState slot (the retry) or by a signal the owner handles (the leave
 * request).
 */
#include "gui/calendar/calendarpanels.h"

#include "calendar/calendarpagestate.h"
#include "gui/leave/remainingleaveline.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/elidedlabel.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
// Puts an 18-pixel icon before the given label in a row with no margins; the layout reparents the
// label into the row, and its stretch of 1 gives it all the spare width.
QWidget *iconLine(const QString &icon, const QColor &color, QLabel *text, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new IconLabel(icon, color, 18, line));
    layout->addWidget(text, 1);
    return line;
}
} // namespace

AbsenceWarning::AbsenceWarning(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("absenceWarning"));
    // A plain QWidget paints the style sheet's background for its object name only with this
    // attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(
        new IconLabel(QStringLiteral("warning_amber"), AppTheme::current().late.warningIcon, 22, this), 0,
        Qt::AlignTop);
    auto *text = new WrappedLabel(this);
    // Rich text because the colour is carried by a span, filled from the theme as a CSS value.
    text->setTextFormat(Qt::RichText);
    text->setText(
        QStringLiteral("<span style='color:%1'>If you do not time-out, your attendance will be counted "
                       "as <b>absent</b>. Please make sure to time-out before leaving.</span>")
            .arg(AppTheme::css(AppTheme::current().late.warningText)));
    // Assistive technology gets the same sentence without the markup.
    text->setAccessibleName(
        QStringLiteral("If you do not time-out, your attendance will be counted as absent. Please "
                       "make sure to time-out before leaving."));
    layout->addWidget(text, 1);
}

TaskBoardButton::TaskBoardButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("taskBoardButton"));
    setAccessibleName(QStringLiteral("Go to Quorvia Application"));
    setFocusPolicy(Qt::StrongFocus);
    // Sized by its row like the panels around it, not like a push button.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(
        new IconLabel(QStringLiteral("task_alt"), AppTheme::current().leave.accentDeep, 20, this));
    auto *text = new ElidedLabel(this);
    text->setObjectName(QStringLiteral("taskBoardText"));
    const QString label = QStringLiteral("Go to Quorvia Application");
    text->setText(label);
    text->setToolTip(label);
    layout->addWidget(text, 1);
    layout->addWidget(
        new IconLabel(QStringLiteral("arrow_forward_ios"), AppTheme::current().leave.purpleSoft, 16, this));
}

// QAbstractButton leaves painting to its subclasses, so without this override nothing of the
// button itself is drawn.
void TaskBoardButton::paintEvent(QPaintEvent *)
{
    // The style sheet's background and border; the icons and the text are child labels.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Auto-repeated Enter presses are ignored, so holding Enter clicks once; every other key goes to
// the base class unchanged.
void TaskBoardButton::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own; Enter presses it too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

MonthLoadNotice::MonthLoadNotice(CalendarPageState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_retry(new QPushButton(QStringLiteral("Retry"), this))
{
    setObjectName(QStringLiteral("monthLoadNotice"));
    const AppTheme &theme = AppTheme::current();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(8);
    layout->addWidget(new IconLabel(QStringLiteral("cloud_off"), theme.error, 18, this));
    auto *text = new WrappedLabel(QStringLiteral("This month could not be loaded."), this);
    text->setObjectName(QStringLiteral("monthLoadText"));
    layout->addWidget(text, 1);
    m_retry->setObjectName(QStringLiteral("monthRetryButton"));
    m_retry->setAccessibleName(QStringLiteral("Retry loading the month"));
    AppTheme::setRole(*m_retry, AppTheme::Role::Text);
    layout->addWidget(m_retry);
    // Goes straight to the state; the notice sees the retry only when refresh() is next called.
    connect(m_retry, &QPushButton::clicked, &m_state, &CalendarPageState::retryCalendarLoad);
    // Sets the first visibility and enablement from the state before the widget is shown.
    refresh();
}

// Hidden unless the last calendar load failed; Retry is disabled while a retry runs, so it cannot
// be started twice from here. The widget listens to no change itself, so its owner must call this
// after each change.
void MonthLoadNotice::refresh()
{
    setVisible(m_state.calendarLoadFailed());
    m_retry->setEnabled(!m_state.isRetryingCalendarLoad());
}

// The three value labels are created in the initialiser list so refresh() can fill them at the end
// of the constructor.
AnnualLeavePanel::AnnualLeavePanel(CalendarPageState &state, QWidget *parent)
    : Card(QStringLiteral("annualLeavePanel"), parent), m_state(state), m_total(new QLabel(this)),
      m_remaining(new RemainingLeaveLine(QStringLiteral("leaveRemaining"), this)),
      m_stale(new WrappedLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Annual Leave"), this);
    title->setObjectName(QStringLiteral("annualLeaveTitle"));
    row->addWidget(title, 1);
    auto *request = new QPushButton(
        MaterialIcons::icon(QStringLiteral("edit_calendar"), AppTheme::current().leave.accentDeep, 16),
        QStringLiteral("Request"), this);
    request->setObjectName(QStringLiteral("leaveRequestButton"));
    request->setCursor(Qt::PointingHandCursor);
    request->setIconSize(QSize(14, 14));
    // The chip is as wide as its text, so the title keeps its room in the 220-wide column.
    request->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Drops any minimum width, so the fixed policy holds the button to its text's size hint.
    request->setMinimumWidth(0);
    row->addWidget(request);
    layout->addLayout(row);
    m_total->setObjectName(QStringLiteral("leaveTotal"));
    layout->addWidget(
        iconLine(QStringLiteral("calendar_month"), AppTheme::current().leave.purpleChip, m_total, this));
    layout->addWidget(m_remaining);
    m_stale->setObjectName(QStringLiteral("leaveStale"));
    // The text never changes; refresh() only shows or hides it.
    m_stale->setText(QStringLiteral("Could not update the balance: these are the last figures."));
    layout->addWidget(m_stale);
    // The panel does nothing on Request itself; the owner reacts to requestClicked.
    connect(request, &QPushButton::clicked, this, &AnnualLeavePanel::requestClicked);
    refresh();
}

// Rewrites all three lines from the state on each call, so extra calls are harmless.
void AnnualLeavePanel::refresh()
{
    m_total->setText(QStringLiteral("Total: %1 days").arg(m_state.totalAnnualLeave()));
    m_remaining->setRemaining(m_state.remainingAnnualLeave());
    m_stale->setVisible(m_state.isLeaveBalanceStale());
}
