/*
 * Draws the check-in and check-out buttons and the hint below them from an AttendanceButtons
 * value, and reports clicks as signals. AttendanceButtonsView::display hands each half to its
 * AttendanceButton and shows the hint only when it has text. Each button shows its label and
 * enabled state with an icon, or, while busy, a spinner child placed by hand left of the centred
 * label. The spinner is placed again on every resize and every display.
 */
#include "gui/calendar/attendancebuttonsview.h"

#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int iconPixels = 20;
} // namespace

AttendanceButton::AttendanceButton(const QString &iconName, const QColor &color, QWidget *parent)
    : QPushButton(parent), m_iconName(iconName), m_color(color),
      m_spinner(new CircularProgressIndicator(this, 16))
{
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(iconPixels, iconPixels));
    // The spinner starts hidden; display shows it only while the button is busy.
    m_spinner->setColor(AppTheme::current().onFill);
    m_spinner->hide();
}

void AttendanceButton::display(const AttendanceButtons::Button &button)
{
    setText(button.label);
    setAccessibleName(button.label);
    setEnabled(button.enabled);
    // The spinner takes the icon's place, left of the label.
    setIcon(button.busy
                ? QIcon()
                : MaterialIcons::icon(
                      m_iconName, button.enabled ? AppTheme::current().onFill : AppTheme::current().textHint,
                      iconPixels));
    // The empty icon and the visible spinner together make the swap. placeSpinner follows because
    // the label, and so its width, may have changed.
    m_spinner->setVisible(button.busy);
    placeSpinner();
}

// The label stays centred in the button, so a new width moves it and the spinner has to follow.
void AttendanceButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void AttendanceButton::placeSpinner()
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // The spinner goes 24 pixels left of where the centred label starts, centred vertically. A
    // 200-pixel button with an 80-pixel label puts it at x = (200 − 80) / 2 − 24 = 36.
    m_spinner->move((width() - textWidth) / 2 - 24, (height() - m_spinner->height()) / 2);
}

AttendanceButtonsView::AttendanceButtonsView(QWidget *parent)
    : QWidget(parent), m_checkIn(new AttendanceButton(QStringLiteral("login"),
                                                      AppTheme::current().severity(Severity::Success), this)),
      m_checkOut(new AttendanceButton(QStringLiteral("logout"), AppTheme::current().severity(Severity::Error),
                                      this)),
      m_hint(new QLabel(this))
{
    setObjectName(QStringLiteral("attendanceButtons"));
    m_checkIn->setObjectName(QStringLiteral("checkInButton"));
    m_checkOut->setObjectName(QStringLiteral("checkOutButton"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // Equal stretch gives the two buttons equal widths.
    row->addWidget(m_checkIn, 1);
    row->addWidget(m_checkOut, 1);
    layout->addLayout(row);
    m_hint->setObjectName(QStringLiteral("checkOutHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_hint);
    // The clicks are forwarded as the view's own signals, leaving the action to whoever connects
    // to them.
    connect(m_checkIn, &QPushButton::clicked, this, &AttendanceButtonsView::checkInClicked);
    connect(m_checkOut, &QPushButton::clicked, this, &AttendanceButtonsView::checkOutClicked);
}

void AttendanceButtonsView::display(const AttendanceButtons &buttons)
{
    m_checkIn->display(buttons.checkIn);
    m_checkOut->display(buttons.checkOut);
    EmojiText::setText(*m_hint, buttons.hint);
    // The hint's label is hidden when the hint is empty, so no blank line remains under the
    // buttons.
    m_hint->setVisible(!buttons.hint.isEmpty());
}
