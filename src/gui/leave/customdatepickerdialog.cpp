/*
 * Builds a modal card overlay for picking one day: a header with the title and the current
 * selection, a month bar with previous and next buttons, a row of weekday names, the day grid, and
 * Cancel and OK buttons. Every change goes first to the CustomDatePickerState held by the dialog
 * and then through redraw, which copies the selection text and month title into the labels and has
 * the grid read the state again. The grid keeps a reference to that same state, which lives
 * exactly as long as the dialog. OK emits datePicked with the state's current date and closes;
 * Cancel and Escape only close.
 */
#include "gui/leave/customdatepickerdialog.h"

#include "gui/leave/datepickergrid.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/fittingscrollarea.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes an empty named child whose background a stylesheet rule can paint; a plain QWidget ignores
// such a rule without WA_StyledBackground.
QWidget *box(const QString &name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

// Builds one month-navigation button: the accessible name doubles as its tooltip, the icon takes
// the theme colour at build time, and StrongFocus lets both Tab and a click give it keyboard
// focus.
QToolButton *monthButton(const QString &name, const QString &icon, const QString &accessibleName,
                         QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setIcon(MaterialIcons::icon(icon, AppTheme::current().leave.purple, 24));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
} // namespace

// m_state is built in the initialiser list, before any widget, because the grid created below
// keeps a reference to it.
CustomDatePickerDialog::CustomDatePickerDialog(const QDateTime &initialDate, const QDateTime &firstDate,
                                               const QDateTime &lastDate, const QString &title,
                                               QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, false), m_state(initialDate, firstDate, lastDate)
{
    setObjectName(QStringLiteral("datePicker"));
    // Every way out (OK, Cancel, Escape) ends in close(), so each of them frees the dialog and its
    // state; a pointer kept to the dialog is no longer valid after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The card is at most 380 pixels wide; its content lays out inside that width.
    card()->setMaximumWidth(380);
    // The buttons always below the days; in a low window the whole card scrolls.
    auto *content = new QWidget(card());
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(buildHeader(title));
    layout->addWidget(buildMonthBar());
    layout->addWidget(buildWeekDays());
    // m_grid is assigned here, before the first redraw below dereferences it; the grid's own
    // constructor already reads the state once.
    m_grid = new DatePickerGrid(m_state, card());
    layout->addWidget(m_grid);
    layout->addWidget(buildButtons());
    auto *cardLayout = new QVBoxLayout(card());
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(new FittingScrollArea(content, card()));
    // A clicked day or an arrow-key move becomes the selection at once, but the dialog stays open
    // until OK or Cancel.
    connect(m_grid, &DatePickerGrid::dayPicked, this, [this](QDate day) {
        m_state.selectDate(day);
        redraw();
    });
    setInitialFocus(m_grid);
    // Escape is Cancel; a click outside still does nothing.
    connect(this, &ModalOverlay::backRequested, this, &QWidget::close);
    // First fill of the two labels, which are created without text.
    redraw();
}

// Puts the title and the selection label in a column that takes all spare width, with a 40 by 40
// calendar icon box on the right; m_selection is kept for redraw.
QWidget *CustomDatePickerDialog::buildHeader(const QString &title)
{
    QWidget *header = box(QStringLiteral("pickerHeader"), card());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 12, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *caption = new QLabel(title, header);
    caption->setObjectName(QStringLiteral("pickerTitle"));
    texts->addWidget(caption);
    m_selection = new QLabel(header);
    m_selection->setObjectName(QStringLiteral("pickerSelection"));
    texts->addWidget(m_selection);
    row->addLayout(texts, 1);
    auto *iconBox = box(QStringLiteral("pickerIconBox"), header);
    iconBox->setFixedSize(40, 40);
    auto *iconLayout = new QHBoxLayout(iconBox);
    iconLayout->setContentsMargins(8, 8, 8, 8);
    iconLayout->addWidget(
        new IconLabel(QStringLiteral("calendar_today"), AppTheme::current().onFill, 24, iconBox));
    row->addWidget(iconBox, 0, Qt::AlignVCenter);
    return header;
}

// The month label sits between the two buttons and takes all spare width; each click changes the
// state's month and then redraws, so the label and the grid follow it. Any limit on how far one
// can go lies in previousMonth and nextMonth.
QWidget *CustomDatePickerDialog::buildMonthBar()
{
    QWidget *bar = box(QStringLiteral("pickerMonthBar"), card());
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    QToolButton *previous = monthButton(QStringLiteral("pickerPrevious"), QStringLiteral("chevron_left"),
                                        QStringLiteral("Previous month"), bar);
    QToolButton *next = monthButton(QStringLiteral("pickerNext"), QStringLiteral("chevron_right"),
                                    QStringLiteral("Next month"), bar);
    m_month = new QLabel(bar);
    m_month->setObjectName(QStringLiteral("pickerMonth"));
    m_month->setAlignment(Qt::AlignCenter);
    row->addWidget(previous);
    row->addWidget(m_month, 1);
    row->addWidget(next);
    connect(previous, &QToolButton::clicked, this, [this] {
        m_state.previousMonth();
        redraw();
    });
    connect(next, &QToolButton::clicked, this, [this] {
        m_state.nextMonth();
        redraw();
    });
    return bar;
}

// One label per entry of CustomDatePickerState::weekDays, each with stretch 1 and no spacing or
// margins, so every name gets the same width.
QWidget *CustomDatePickerDialog::buildWeekDays()
{
    auto *header = new QWidget(card());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString &name : CustomDatePickerState::weekDays) {
        auto *label = new QLabel(name, header);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("pickerWeekDay"));
        row->addWidget(label, 1);
    }
    return header;
}

// Cancel and OK share the row equally, Cancel first.
QWidget *CustomDatePickerDialog::buildButtons()
{
    auto *buttons = new QWidget(card());
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    auto *ok = new QPushButton(QStringLiteral("OK"), buttons);
    ok->setObjectName(QStringLiteral("pickerOk"));
    for (QPushButton *button : {cancel, ok}) {
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 1);
    }
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // The signal goes out before close(), so its receivers run while the dialog is still open and
    // state() can still be read.
    connect(ok, &QPushButton::clicked, this, [this] {
        emit datePicked(m_state.currentDate());
        close();
    });
    return buttons;
}

// Pushes the state into the view: the two labels, then the grid, which rebuilds its days and moves
// the keyboard to the selection. Call it after every change to m_state.
void CustomDatePickerDialog::redraw()
{
    m_selection->setText(m_state.selectionText());
    m_month->setText(m_state.monthTitle());
    m_grid->refresh();
}
