/*
 * Shows the check-out confirmation card over the window and mirrors the state's processing flag on
 * its two buttons. The constructor builds the card once and wires both buttons to
 * CalendarPageState, which does the work. redraw() must then be called whenever isProcessing()
 * changes, since nothing here listens for it. A small local widget rocks the moon icon once when
 * the overlay is created.
 */
#include "gui/calendar/checkoutoverlay.h"

#include "calendar/calendarpagestate.h"
#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/namedlabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace {
// Logical size of the moon pixmap; the widget adds 8 so the tilted pixmap stays inside: at the
// largest tilt of 0.1 radians the 48-pixel square spans about 48 × (cos 0.1 + sin 0.1) ≈ 52.6,
// under 56.
constexpr int moonSize = 48;
// Length of the single swing; no loop count is set, so the animation plays once.
constexpr int rockMs = 2000;
} // namespace

// The moon, rocking once: sin(2 pi t) x 0.1 radians over two seconds.
class RockingIcon : public QWidget
{
public:
    explicit RockingIcon(QWidget *parent)
        : QWidget(parent), m_pixmap(MaterialIcons::pixmap(QStringLiteral("bedtime"),
                                                          AppTheme::current().leave.accent, moonSize)),
          m_rock(new QVariantAnimation(this))
    {
        setFixedSize(moonSize + 8, moonSize + 8);
        m_rock->setObjectName(QStringLiteral("moonRock"));
        m_rock->setStartValue(0.0);
        m_rock->setEndValue(1.0);
        m_rock->setDuration(rockMs);
        // t runs from 0 to 1: t = 0.25 gives sin(π/2) × 0.1 = 0.1 rad, one peak, t = 0.75 gives
        // the opposite peak, and t = 1 ends upright.
        connect(m_rock, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
            m_angle = std::sin(2 * std::numbers::pi * t.toReal()) * 0.1;
            update();
        });
        m_rock->start();
    }

protected:
    // Turns about the widget's centre: translate there, rotate (QPainter takes degrees, so the
    // radians are converted), then draw the pixmap centred on that origin.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_angle * 180.0 / std::numbers::pi);
        painter.drawPixmap(-moonSize / 2, -moonSize / 2, m_pixmap);
    }

private:
    QPixmap m_pixmap;
    QVariantAnimation *m_rock;
    qreal m_angle = 0;
};

// m_spinner is built on m_leave, which is declared, and so initialised, before it; putting the
// members in another order in the header would hand it an uninitialised pointer.
CheckOutOverlay::CheckOutOverlay(CalendarPageState &state, QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, false), m_state(state), m_stay(new QPushButton(card())),
      m_leave(new QPushButton(card())), m_spinner(new CircularProgressIndicator(m_leave, 16)),
      m_moon(new RockingIcon(card()))
{
    setObjectName(QStringLiteral("checkOutOverlay"));
    card()->setMaximumWidth(320);
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(8);
    m_moon->setAccessibleName(QStringLiteral("Bedtime"));
    layout->addWidget(m_moon, 0, Qt::AlignHCenter);
    layout->addWidget(NamedLabels::centred(QStringLiteral("Escape Attempt Detected!"),
                                           QStringLiteral("escapeTitle"), card()));
    layout->addWidget(NamedLabels::centred(QStringLiteral("Are you really trying to abandon your work?\n"
                                                          "Your coffee is judging you right now."),
                                           QStringLiteral("escapeMessage"), card()));
    QLabel *coffee = NamedLabels::centred(QString(), QStringLiteral("escapeCoffee"), card());
    EmojiText::setText(*coffee, QStringLiteral("☕👀"));
    layout->addWidget(coffee);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_stay->setObjectName(QStringLiteral("stayButton"));
    m_stay->setText(QStringLiteral("I'll Stay!"));
    m_leave->setObjectName(QStringLiteral("letMeOutButton"));
    m_leave->setLayoutDirection(Qt::RightToLeft); // the icon after the text
    m_spinner->setColor(AppTheme::current().onFill);
    for (QPushButton *button : {m_stay, m_leave}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(40);
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
    layout->addWidget(NamedLabels::centred(QStringLiteral("Productivity level will decrease by 67%"),
                                           QStringLiteral("escapeCost"), card()));

    connect(m_stay, &QPushButton::clicked, &m_state, &CalendarPageState::stayAfterConfirmation);
    // Escape means "I'll Stay!" (nothing while the check-out runs and the button is disabled).
    connect(this, &ModalOverlay::backRequested, m_stay, &QPushButton::click);
    connect(m_leave, &QPushButton::clicked, &m_state, &CalendarPageState::leaveAfterConfirmation);
    // Sets the buttons for the current processing flag before the overlay is first shown.
    redraw();
}

// While processing, both buttons are disabled and Let Me Out! loses its text and icon, so the
// spinner shows alone in it. The accessible name is set in both cases, so the emptied button keeps
// its name.
void CheckOutOverlay::redraw()
{
    const bool processing = m_state.isProcessing();
    m_stay->setEnabled(!processing);
    m_leave->setEnabled(!processing);
    m_leave->setText(processing ? QString() : QStringLiteral("Let Me Out!"));
    m_leave->setAccessibleName(QStringLiteral("Let Me Out!"));
    m_leave->setIcon(
        processing ? QIcon()
                   : MaterialIcons::icon(QStringLiteral("directions_run"), AppTheme::current().onFill, 18));
    m_spinner->setVisible(processing);
    // Centres the spinner by the button's size at the time of the call; a later resize of the
    // button leaves it where it was until redraw() runs again.
    m_spinner->move((m_leave->width() - m_spinner->width()) / 2,
                    (m_leave->height() - m_spinner->height()) / 2);
}
