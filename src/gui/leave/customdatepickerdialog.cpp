#include "gui/leave/customdatepickerdialog.h"

#include "gui/leave/datepickergrid.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor purple(0x9C, 0x27, 0xB0);
const QString translucentBox =
    QStringLiteral("#%1 { background: rgba(255, 255, 255, 0.7); border-radius: 12px; }");

QWidget *box(const QString &name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(translucentBox.arg(name));
    return widget;
}

QToolButton *monthButton(const QString &name, const QString &icon, const QString &accessibleName,
                         QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setIcon(MaterialIcons::icon(icon, purple, 24));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { outline: none; border: none; border-radius: 16px; padding: 4px; }"
                       "QToolButton:hover, QToolButton:focus { background: #1A9C27B0; }"));
    return button;
}
} // namespace

CustomDatePickerDialog::CustomDatePickerDialog(const QDateTime &initialDate, const QDateTime &firstDate,
                                               const QDateTime &lastDate, const QString &title,
                                               QWidget *window)
    : CardOverlay(window, QColor(0, 0, 0, 138), false), m_state(initialDate, firstDate, lastDate)
{
    setObjectName(QStringLiteral("datePicker"));
    setAttribute(Qt::WA_DeleteOnClose);
    card()->setMaximumWidth(380);
    card()->setStyleSheet(
        QStringLiteral("#overlayCard { border-radius: 20px; background: qlineargradient(x1: 0, "
                       "y1: 0, x2: 1, y2: 1, stop: 0 #F3E5F5, stop: 1 #E1BEE7); }"));
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(buildHeader(title));
    layout->addWidget(buildMonthBar());
    layout->addWidget(buildWeekDays());
    m_grid = new DatePickerGrid(m_state, card());
    layout->addWidget(m_grid);
    layout->addWidget(buildButtons());
    connect(m_grid, &DatePickerGrid::dayPicked, this, [this](QDate day) {
        m_state.selectDate(day);
        redraw();
    });
    setInitialFocus(m_grid);
    // Escape is Cancel; a click outside still does nothing.
    connect(this, &ModalOverlay::backRequested, this, &QWidget::close);
    redraw();
}

QWidget *CustomDatePickerDialog::buildHeader(const QString &title)
{
    QWidget *header = box(QStringLiteral("pickerHeader"), card());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 12, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *caption = new QLabel(title, header);
    caption->setObjectName(QStringLiteral("pickerTitle"));
    caption->setStyleSheet(QStringLiteral("font-size: 14px; color: #6A1B9A; background: transparent;"));
    texts->addWidget(caption);
    m_selection = new QLabel(header);
    m_selection->setObjectName(QStringLiteral("pickerSelection"));
    m_selection->setStyleSheet(
        QStringLiteral("font-size: 20px; font-weight: bold; color: #4A148C; background: transparent;"));
    texts->addWidget(m_selection);
    row->addLayout(texts, 1);
    auto *iconBox = box(QStringLiteral("pickerIconBox"), header);
    iconBox->setStyleSheet(QStringLiteral("#pickerIconBox { background: #9C27B0; border-radius: 10px; }"));
    iconBox->setFixedSize(40, 40);
    auto *iconLayout = new QHBoxLayout(iconBox);
    iconLayout->setContentsMargins(8, 8, 8, 8);
    iconLayout->addWidget(new IconLabel(QStringLiteral("calendar_today"), Qt::white, 24, iconBox));
    row->addWidget(iconBox, 0, Qt::AlignVCenter);
    return header;
}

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
    m_month->setStyleSheet(
        QStringLiteral("font-size: 18px; font-weight: bold; color: #4A148C; background: transparent;"));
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

QWidget *CustomDatePickerDialog::buildWeekDays()
{
    auto *header = new QWidget(card());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString &name : CustomDatePickerState::weekDays) {
        auto *label = new QLabel(name, header);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #6A1B9A;"));
        row->addWidget(label, 1);
    }
    return header;
}

QWidget *CustomDatePickerDialog::buildButtons()
{
    auto *buttons = new QWidget(card());
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { outline: none; color: #9C27B0; background: "
                                         "transparent; border: 1px solid #9C27B0; border-radius: 10px;"
                                         " padding: 10px; font-weight: 600; }"
                                         "QPushButton:focus { border: 2px solid #6A1B9A; }"));
    auto *ok = new QPushButton(QStringLiteral("OK"), buttons);
    ok->setObjectName(QStringLiteral("pickerOk"));
    ok->setStyleSheet(QStringLiteral(
        "QPushButton { outline: none; color: white; background: #9C27B0; border: none; border-radius: 10px;"
        " padding: 10px; font-weight: 600; }"
        "QPushButton:focus { background: #7B1FA2; }"));
    for (QPushButton *button : {cancel, ok}) {
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 1);
    }
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ok, &QPushButton::clicked, this, [this] {
        emit datePicked(m_state.currentDate());
        close();
    });
    return buttons;
}

void CustomDatePickerDialog::redraw()
{
    m_selection->setText(m_state.selectionText());
    m_month->setText(m_state.monthTitle());
    m_grid->refresh();
}
