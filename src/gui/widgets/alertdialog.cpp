/*
 * Builds an alert card inside a modal overlay: a title, emoji-capable text, and a right-aligned
 * row of buttons added through addAction. Every button and Escape route through finish, which
 * emits finished once, with the button's index or -1, and closes the overlay. resizeEvent centres
 * the card and sizes its height to the width it gets.
 */
#include "gui/widgets/alertdialog.h"

#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/wrappedlabel.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cardWidth = 420;
constexpr int windowMargin = 24;
} // namespace

AlertDialog::AlertDialog(const QString &title, const QString &text, QWidget *window)
    : ModalOverlay(window, AppTheme::current().scrim), m_card(new QWidget(this)),
      m_text(new WrappedLabel(m_card)), m_actions(new QHBoxLayout)
{
    setAccessibleName(title);
    m_card->setObjectName(QStringLiteral("alertCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(24);
    shadow->setColor(AppTheme::withAlpha(AppTheme::current().shadow, 70));
    m_card->setGraphicsEffect(shadow);

    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(24, 20, 16, 12);
    layout->setSpacing(12);
    auto *titleLabel = new QLabel(title, m_card);
    titleLabel->setObjectName(QStringLiteral("alertTitle"));
    layout->addWidget(titleLabel);
    m_text->setObjectName(QStringLiteral("alertText"));
    m_text->setContentsMargins(0, 0, 8, 0);
    EmojiText::setText(*m_text, text);
    layout->addWidget(m_text);
    // The stretch goes in first, so buttons added later pack to the right.
    m_actions->addStretch();
    layout->addLayout(m_actions);
    connect(this, &ModalOverlay::backRequested, this, [this] { finish(-1); });
}

QPushButton *AlertDialog::addAction(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text, m_card);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*button, AppTheme::Role::Text);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    m_actions->addWidget(button);
    // Each button captures its index when added: the first is 0, the next 1, in order of adding.
    connect(button, &QPushButton::clicked, this, [this, action = m_actionCount] { finish(action); });
    ++m_actionCount;
    return button;
}

void AlertDialog::finish(int action)
{
    // After the first choice, further clicks or Escape emit nothing.
    if (m_finished)
        return;
    m_finished = true;
    emit finished(action);
    close();
}

void AlertDialog::resizeEvent(QResizeEvent *event)
{
    ModalOverlay::resizeEvent(event);
    // The card is 420 px wide unless the window leaves less after 24 px on each side; for example,
    // a 400 px overlay gives 352.
    const int width = std::min(cardWidth, this->width() - 2 * windowMargin);
    // The height follows the wrapped text whenever the layout supports height-for-width.
    const int height = m_card->layout()->hasHeightForWidth() ? m_card->layout()->heightForWidth(width)
                                                             : m_card->sizeHint().height();
    m_card->setGeometry(
        QRect(0, 0, width, height).translated(rect().center() - QPoint(width / 2, height / 2)));
}
