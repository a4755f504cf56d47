#include "gui/calendar/calendarpanels.h"

#include "calendar/calendarpagestate.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
// A one-line text cut with an ellipsis when its room is too narrow.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("Go…")), sizeHint().height()};
    }
};

QWidget *iconLine(const QString &icon, quint32 color, QLabel *text, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new IconLabel(icon, QColor::fromRgba(color), 18, line));
    layout->addWidget(text, 1);
    return line;
}
} // namespace

AbsenceWarning::AbsenceWarning(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("absenceWarning"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#absenceWarning { background: #FFF8E1; border-radius: 12px; }"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(new IconLabel(QStringLiteral("warning_amber"), QColor(0xFF, 0x8F, 0x00), 22, this), 0,
                      Qt::AlignTop);
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setText(
        QStringLiteral("<span style='color:#FF6F00'>If you do not time-out, your attendance will be counted "
                       "as <b>absent</b>. Please make sure to time-out before leaving.</span>"));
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
    setStyleSheet(
        QStringLiteral(
            "#taskBoardButton { background: #F3E8FF; border: 1px solid #339C27B0; border-radius: 8px; }"
            "#taskBoardButton:focus { border: 2px solid %1; }")
            .arg(AppTheme::current().focusRing.name()));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(new IconLabel(QStringLiteral("task_alt"), QColor(0x7B, 0x1F, 0xA2), 20, this));
    auto *text = new ElidedLabel(this);
    text->setStyleSheet(QStringLiteral("color: #7B1FA2; font-weight: 600;"));
    const QString label = QStringLiteral("Go to Quorvia Application");
    text->setText(label);
    text->setToolTip(label);
    layout->addWidget(text, 1);
    layout->addWidget(new IconLabel(QStringLiteral("arrow_forward_ios"), QColor(0xAB, 0x47, 0xBC), 16, this));
}

void TaskBoardButton::paintEvent(QPaintEvent *)
{
    // The style sheet's background and border; the icons and the text are child labels.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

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
    auto *text = new QLabel(QStringLiteral("This month could not be loaded."), this);
    text->setObjectName(QStringLiteral("monthLoadText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(theme.onSurface.name()));
    layout->addWidget(text, 1);
    m_retry->setObjectName(QStringLiteral("monthRetryButton"));
    m_retry->setAccessibleName(QStringLiteral("Retry loading the month"));
    AppTheme::setRole(*m_retry, AppTheme::Role::Text);
    layout->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, &m_state, &CalendarPageState::retryCalendarLoad);
    refresh();
}

void MonthLoadNotice::refresh()
{
    setVisible(m_state.calendarLoadFailed());
    m_retry->setEnabled(!m_state.isRetryingCalendarLoad());
}

AnnualLeavePanel::AnnualLeavePanel(CalendarPageState &state, QWidget *parent)
    : Card(QStringLiteral("annualLeavePanel"), parent), m_state(state), m_total(new QLabel(this)),
      m_remaining(new QLabel(this)), m_stale(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Annual Leave"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    row->addWidget(title, 1);
    auto *request =
        new QPushButton(MaterialIcons::icon(QStringLiteral("edit_calendar"), QColor(0x7B, 0x1F, 0xA2), 16),
                        QStringLiteral("Request"), this);
    request->setObjectName(QStringLiteral("leaveRequestButton"));
    request->setCursor(Qt::PointingHandCursor);
    request->setIconSize(QSize(14, 14));
    request->setStyleSheet(
        QStringLiteral("QPushButton { color: #7B1FA2; background: #F3E8FF;"
                       " border-radius: 10px; padding: 1px 4px; font-size: 12px; font-weight: 600; }") +
        AppTheme::focusRingRules(QStringLiteral("QPushButton"), AppTheme::current().focusRing, 2));
    // The chip is as wide as its text, so the title keeps its room in the 220-wide column.
    request->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    request->setMinimumWidth(0);
    row->addWidget(request);
    layout->addLayout(row);
    m_total->setObjectName(QStringLiteral("leaveTotal"));
    m_remaining->setObjectName(QStringLiteral("leaveRemaining"));
    layout->addWidget(iconLine(QStringLiteral("calendar_month"), 0xFF8E24AA, m_total, this));
    layout->addWidget(iconLine(QStringLiteral("check_circle_outline"), 0xFF43A047, m_remaining, this));
    m_stale->setObjectName(QStringLiteral("leaveStale"));
    m_stale->setText(QStringLiteral("Could not update the balance: these are the last figures."));
    m_stale->setWordWrap(true);
    m_stale->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(AppTheme::current().error.name()));
    layout->addWidget(m_stale);
    connect(request, &QPushButton::clicked, this, &AnnualLeavePanel::requestClicked);
    refresh();
}

void AnnualLeavePanel::refresh()
{
    m_total->setText(QStringLiteral("Total: %1 days").arg(m_state.totalAnnualLeave()));
    m_remaining->setText(QStringLiteral("Remaining: %1 days").arg(m_state.remainingAnnualLeave()));
    m_stale->setVisible(m_state.isLeaveBalanceStale());
}
