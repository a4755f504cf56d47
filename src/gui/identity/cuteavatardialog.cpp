/*
 * Modal identity check: an animated avatar card slides in, shows a greeting and a message that
 * change with the time, and waits for Yes or No. CuteAvatarDialogState supplies the texts and
 * turns clicks into an answer. Its responded signal starts the slide-out, and only when that
 * animation ends does the dialog emit answered and close. A one-second timer refreshes the texts
 * and the clock line. m_slideValue, set by the slide animation, drives placeCard on every frame
 * and on every resize, and open starts both the avatar and the slide.
 */
#include "gui/identity/cuteavatardialog.h"

#include "core/clock.h"
#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/elidedlabel.h"
#include "gui/widgets/wrappedlabel.h"
#include "signin/cuteavatardialogstate.h"
#include "signin/identityanswer.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// Length of the card's slide in or out.
constexpr int slideMs = 600;
// Half period of the avatar's bounce; repeating doubles it for the full cycle out and back.
constexpr int bounceMs = 1000;
// Half period of the badge's float.
constexpr int floatMs = 2000;
// Diameter of the avatar circle at rest.
constexpr int avatarSize = 110;
} // namespace

// The waving avatar with the hour's badge floating at its top right.
class AvatarWidget : public QWidget
{
public:
    explicit AvatarWidget(QWidget *parent) : QWidget(parent)
    {
        // The extra 24 pixels leave room for the pulse and the badge: at full bounce the circle is
        // 110 × 1.05 = 115.5 pixels across.
        setFixedSize(avatarSize + 24, avatarSize + 24);
        m_bounce = repeating(bounceMs, QEasingCurve::InOutSine);
        m_float = repeating(floatMs, QEasingCurve::InOutQuad);
    }
    // Does not repaint by itself; the next animation frame shows the new badge.
    void setBadge(const QString &emoji) { m_badge = emoji; }
    void start()
    {
        m_bounce->start();
        m_float->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme &theme = AppTheme::current();
        // Runs 0 → 1 → 0 over each cycle.
        const qreal bounce = m_bounce->currentValue().toReal();
        const QPointF centre(width() / 2.0, 16 + avatarSize / 2.0);
        // Scales the circle and the hand between 1.00 and 1.05.
        const qreal pulse = 1.0 + 0.05 * bounce;
        QRadialGradient fill(centre, avatarSize / 2.0);
        fill.setColorAt(0, theme.primaryContainer);
        fill.setColorAt(1, theme.primary.lighter(150));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(centre, avatarSize / 2.0 * pulse, avatarSize / 2.0 * pulse);

        p.save();
        p.translate(centre);
        // The angle swings between −15° and +15°.
        p.rotate(-15 + 30 * bounce); // the hand rocks back and forth
        p.setFont(EmojiText::font(qRound(50 * pulse)));
        p.setPen(Qt::black);
        // After translate, this 80 × 80 box is centred on the circle.
        p.drawText(QRectF(-40, -40, 80, 80), Qt::AlignCenter, QStringLiteral("👋"));
        p.restore();

        // The badge rises by up to 10 pixels.
        const qreal lift = 10 * m_float->currentValue().toReal();
        // The badge centre sits 0.36 × 110 = 39.6 pixels right of the circle centre; its y goes
        // from 30 up to 20 as lift rises.
        const QPointF badgeCentre(centre.x() + avatarSize * 0.36, 22 - lift + 8);
        p.setBrush(AppTheme::current().card);
        p.setPen(QPen(AppTheme::withAlpha(AppTheme::current().shadow, 30), 1));
        p.drawEllipse(badgeCentre, 18, 18);
        p.setFont(EmojiText::font(20));
        p.setPen(Qt::black);
        p.drawText(QRectF(badgeCentre.x() - 18, badgeCentre.y() - 18, 36, 36), Qt::AlignCenter, m_badge);
    }

private:
    QVariantAnimation *repeating(int ms, QEasingCurve::Type curve)
    {
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setKeyValueAt(0.5, 1.0);
        animation->setEndValue(0.0);
        // The key values 0 → 1 → 0 span 2 × ms, so each direction takes ms.
        animation->setDuration(2 * ms); // forward and back
        animation->setEasingCurve(curve);
        // A loop count of −1 repeats until stopped or until the widget is destroyed.
        animation->setLoopCount(-1);
        connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        return animation;
    }

    // Created in the constructor but running only after start().
    QVariantAnimation *m_bounce;
    QVariantAnimation *m_float;
    QString m_badge;
};

CuteAvatarDialog::CuteAvatarDialog(const QString &username, std::chrono::milliseconds answerLimit,
                                   QWidget *window)
    : ModalOverlay(window), m_state(new CuteAvatarDialogState(username, answerLimit, this)),
      m_card(new QWidget(this)), m_avatar(new AvatarWidget(m_card)), m_greeting(new ElidedLabel(m_card)),
      m_message(new WrappedLabel(m_card)), m_time(new QLabel(m_card)), m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("identityDialog"));
    setAccessibleName(QStringLiteral("Verify your identity to continue"));
    m_card->setObjectName(QStringLiteral("identityCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    // The card's soft shadow uses the theme's shadow colour at alpha 80.
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(30);
    shadow->setColor(AppTheme::withAlpha(AppTheme::current().shadow, 80));
    m_card->setGraphicsEffect(shadow);

    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_greeting->setObjectName(QStringLiteral("identityGreeting"));
    m_message->setObjectName(QStringLiteral("identityMessage"));
    // The greeting holds the username the server gave: one line, cut at its end when long.
    m_greeting->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_greeting);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_message);
    auto *verify = new QLabel(QStringLiteral("Verify your identity to continue"), m_card);
    verify->setAlignment(Qt::AlignCenter);
    verify->setObjectName(QStringLiteral("identityVerify"));
    layout->addWidget(verify);
    layout->addSpacing(6);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Shared setup for both answer buttons: object name, 44-pixel minimum height, pointer cursor
    // and theme role.
    const auto makeButton = [this](const QString &text, const QString &name, AppTheme::Role role) {
        auto *button = new QPushButton(text, m_card);
        button->setObjectName(name);
        button->setMinimumHeight(44);
        button->setCursor(Qt::PointingHandCursor);
        AppTheme::setRole(*button, role);
        return button;
    };
    QPushButton *no =
        makeButton(QStringLiteral("No"), QStringLiteral("identityNoButton"), AppTheme::Role::Error);
    QPushButton *yes =
        makeButton(QStringLiteral("Yes"), QStringLiteral("identityYesButton"), AppTheme::Role::Success);
    buttons->addWidget(no, 1);
    buttons->addWidget(yes, 1);
    layout->addLayout(buttons);
    m_time->setObjectName(QStringLiteral("identityTime"));
    m_time->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_time);

    connect(no, &QPushButton::clicked, m_state, &CuteAvatarDialogState::noButtonPressed);
    connect(yes, &QPushButton::clicked, m_state, [this] { m_state->handleResponse(IdentityAnswer::Yes); });
    // An answer does not close the dialog at once; it starts the slide-out in leaveWith.
    connect(m_state, &CuteAvatarDialogState::responded, this, &CuteAvatarDialog::leaveWith);
    // Going back counts as "no"; the dialog itself only closes through an answer.
    connect(this, &ModalOverlay::backRequested, m_state,
            [this] { m_state->handleResponse(IdentityAnswer::No); });

    m_slide->setObjectName(QStringLiteral("identitySlide"));
    m_slide->setDuration(slideMs);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    // OutElastic overshoots past 1, so the card briefly grows past full size and dips below its
    // place before it settles.
    m_slide->setEasingCurve(QEasingCurve::OutElastic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_slideValue = value.toReal();
        placeCard();
    });
    // The greeting and the time follow the clock while the dialog waits.
    auto *tick = new QTimer(this);
    // The timer is a child of the dialog and ticks for as long as the dialog exists.
    connect(tick, &QTimer::timeout, this, &CuteAvatarDialog::refreshTexts);
    tick->start(1000);
    // Fills the texts once, before the first display.
    refreshTexts();
}

void CuteAvatarDialog::open()
{
    // The base overlay opens first; the animations then start on a shown dialog.
    ModalOverlay::open();
    m_avatar->start();
    m_slide->start();
}

void CuteAvatarDialog::refreshTexts()
{
    const CuteAvatarDialogState::TimeBasedMessage text = m_state->currentMessage();
    m_greeting->setText(text.greeting);
    EmojiText::setText(*m_message, text.message);
    m_avatar->setBadge(text.badgeEmoji);
    // The time of day in the user's locale's short format.
    m_time->setText(QLocale().toString(Clock::currentDateTime().time(), QLocale::ShortFormat));
}

void CuteAvatarDialog::placeCard()
{
    // The card is 85 % of the overlay width, clamped to 300–400: a 600-pixel overlay gives 510 →
    // 400, and a 380-pixel overlay gives 323.
    const int width = std::clamp(qRound(this->width() * 0.85), 300, 400);
    // heightForWidth gives −1 when the layout has no height-for-width, and then the size hint's
    // height is used.
    const QSize full(width, m_card->layout()->heightForWidth(width) > 0
                                ? m_card->layout()->heightForWidth(width)
                                : m_card->sizeHint().height());
    // Grows from half size while sliding down from 1.5 card heights above its place.
    const qreal scale = 0.5 + 0.5 * m_slideValue;
    // Example: at slide value 0 the scale is 0.5, so a 400 × 300 card is drawn at 200 × 150,
    // centred 450 pixels above the overlay centre.
    const QSize size(qRound(full.width() * scale), qRound(full.height() * scale));
    const QPoint centre = rect().center() + QPoint(0, qRound(-1.5 * full.height() * (1.0 - m_slideValue)));
    // The rectangle of the scaled size is moved so its centre lands on the computed centre.
    m_card->setGeometry(
        QRect(QPoint(0, 0), size).translated(centre - QPoint(size.width() / 2, size.height() / 2)));
}

void CuteAvatarDialog::leaveWith(IdentityAnswer answer)
{
    // The slide-out runs from 1 back to 0 with InCubic, so the card shrinks and rises faster and
    // faster without any bounce.
    m_slide->setEasingCurve(QEasingCurve::InCubic);
    m_slide->setDirection(QAbstractAnimation::Backward);
    // answered is emitted and the dialog closes only after the slide-out has ended.
    connect(m_slide, &QVariantAnimation::finished, this, [this, answer] {
        emit answered(answer);
        close();
    });
    m_slide->start();
}

void CuteAvatarDialog::resizeEvent(QResizeEvent *event)
{
    ModalOverlay::resizeEvent(event);
    // Re-places the card with the current slide value whenever the overlay changes size.
    placeCard();
}
