/*
 * Builds a scrolling column, centred down the page, with a lateness pill, a reason card and a
 * submit button, and keeps it in step with LateReasonScreenState. Edits go to setReasonText, the
 * button calls submit, and every changed signal runs redraw. On first show the column fades and
 * rises in, and the window is watched so that closing it ends the screen. Back keys and the back
 * mouse button are swallowed. The state's closeRequested is the other way out: it emits closed and
 * pops the navigator.
 */
#include "gui/late/latereasonscreen.h"

#include "gui/late/fadeandriseeffect.h"
#include "gui/late/submitreasonbutton.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/card.h"
#include "gui/widgets/limitedplaintextedit.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/namedlabels.h"
#include "late/latereasonscreenstate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int contentWidth = 480;
constexpr int badgeSize = 80;
constexpr int clockSize = 40;
constexpr int errorIconSize = 14;
constexpr int fieldLines = 2;

// Escape and Qt::Key_Back both count as a request to go back.
bool isBackRequest(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
}

bool isBackButton(const QMouseEvent *event)
{
    return event->button() == Qt::BackButton;
}
} // namespace

LateReasonScreen::LateReasonScreen(AppServices &services, Navigator &navigator, Workday &workday,
                                   LateArrival arrival, QWidget *parent)
    : QWidget(parent), m_navigator(navigator),
      m_state(new LateReasonScreenState(services, workday, std::move(arrival), this))
{
    setObjectName(QStringLiteral("lateReasonScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("lateReasonScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *column = new QWidget(scroll);
    column->setObjectName(QStringLiteral("lateReasonColumn"));
    auto *centring = new QGridLayout(column);
    centring->setContentsMargins(24, 24, 24, 24);
    // Centred down the page; across it the column takes the width there is, up to its own.
    centring->addWidget(buildContent(), 0, 0, Qt::AlignVCenter);
    scroll->setWidget(column);
    outer->addWidget(scroll);

    // This needs m_content, which exists only once buildContent has run in the layout step above.
    m_entranceEffect = new FadeAndRiseEffect(m_content);
    m_content->setGraphicsEffect(m_entranceEffect);
    m_entrance = new QVariantAnimation(this);
    m_entrance->setObjectName(QStringLiteral("lateEntrance"));
    // Progress runs linearly from 0 to 1 over entranceMs. The effect applies its own easing to
    // opacity and rise.
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setDuration(entranceMs);
    connect(m_entrance, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_entranceEffect->setProgress(value.toReal()); });
    // Drawn plainly once it has risen: the effect would repaint the whole column on every keystroke.
    connect(m_entrance, &QVariantAnimation::finished, m_content,
            [this] { m_content->setGraphicsEffect(nullptr); });

    connect(m_field, &QPlainTextEdit::textChanged, this, &LateReasonScreen::reasonEdited);
    connect(m_submit, &QPushButton::clicked, m_state, &LateReasonScreenState::submit);
    connect(m_state, &LateReasonScreenState::changed, this, &LateReasonScreen::redraw);
    connect(m_state, &LateReasonScreenState::closeRequested, this, &LateReasonScreen::leave);
    // This first redraw makes the field, button and error row match the state before any change
    // arrives.
    redraw();
}

QWidget *LateReasonScreen::buildContent()
{
    const AppTheme &theme = AppTheme::current();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("lateReasonContent"));
    m_content->setMaximumWidth(contentWidth);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *badge = new QLabel(m_content);
    badge->setObjectName(QStringLiteral("lateBadge"));
    badge->setAccessibleName(QStringLiteral("Late"));
    badge->setFixedSize(badgeSize, badgeSize);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(
        MaterialIcons::pixmap(QStringLiteral("access_time_filled"), theme.late.clock, clockSize));
    layout->addWidget(badge, 0, Qt::AlignHCenter);

    auto *title =
        NamedLabels::centred(QStringLiteral("You're Running Late!"), QStringLiteral("lateTitle"), m_content);
    layout->addWidget(title);

    auto *pill = NamedLabels::plain(m_state->latenessText(), QStringLiteral("latenessPill"), m_content);
    pill->setAlignment(Qt::AlignCenter);
    m_pill = pill;
    // The one-line width is measured here, before any wrapping, and kept for the resize check in
    // eventFilter.
    m_pillLineWidth = pill->sizeHint().width();
    // Resizes of m_content reach eventFilter, which switches the pill between one line and
    // wrapped.
    m_content->installEventFilter(this);
    layout->addWidget(pill, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    layout->addWidget(buildCard(m_content));
    m_submit = new SubmitReasonButton(m_content);
    layout->addWidget(m_submit);

    auto *note =
        NamedLabels::centred(QStringLiteral("You cannot dismiss this screen without submitting a reason."),
                             QStringLiteral("dismissNote"), m_content);
    layout->addWidget(note);
    return m_content;
}

QWidget *LateReasonScreen::buildCard(QWidget *parent)
{
    auto *card = new Card(QStringLiteral("reasonCard"), parent);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    QLabel *label = NamedLabels::wrapped(QStringLiteral("Please explain why you are late:"),
                                         QStringLiteral("reasonLabel"), card);
    layout->addWidget(label);

    // The field gets the state's limit and counting function, the same pair reasonEdited uses for
    // the counter text.
    m_field = new LimitedPlainTextEdit(LateReasonScreenState::maxReasonLength,
                                       &LateReasonScreenState::characterCount, card);
    m_field->setObjectName(QStringLiteral("reasonField"));
    m_field->setAccessibleName(QStringLiteral("Reason for being late"));
    m_field->setPlaceholderText(QStringLiteral("e.g. Traffic jam, medical appointment..."));
    m_field->setTabChangesFocus(true);
    // Focus given to the screen goes on to the reason field.
    setFocusProxy(m_field);
    m_field->ensurePolished(); // its font comes from the style sheet
    const int lineHeight = m_field->fontMetrics().lineSpacing();
    // The height fits exactly fieldLines text lines, plus a fixed 16 px (2 × (6 + 2)) and the
    // document margin on both sides. With 20 px line spacing and a 4 px margin this gives 2·20 +
    // 16 + 8 = 64 px.
    m_field->setFixedHeight(fieldLines * lineHeight + 2 * (6 + 2) +
                            2 * int(m_field->document()->documentMargin()));
    layout->addWidget(m_field);

    m_counter = NamedLabels::plain(QStringLiteral("0/%1").arg(LateReasonScreenState::maxReasonLength),
                                   QStringLiteral("reasonCounter"), card);
    m_counter->setAlignment(Qt::AlignRight);
    layout->addWidget(m_counter);

    m_errorRow = new QWidget(card);
    m_errorRow->setObjectName(QStringLiteral("reasonErrorRow"));
    auto *row = new QHBoxLayout(m_errorRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new IconLabel(QStringLiteral("error_outline"),
                                 AppTheme::current().severity(Severity::Error), errorIconSize, m_errorRow),
                   0, Qt::AlignTop);
    // The label starts empty. redraw fills it and hides the whole row while the state reports no
    // validation error.
    m_error = NamedLabels::wrapped({}, QStringLiteral("reasonError"), m_errorRow);
    row->addWidget(m_error, 1);
    layout->addWidget(m_errorRow);
    return card;
}

void LateReasonScreen::reasonEdited()
{
    const QString text = m_field->toPlainText();
    // The count comes from characterCount, not the QString length, so it agrees with the limit the
    // field was given.
    m_counter->setText(QStringLiteral("%1/%2")
                           .arg(LateReasonScreenState::characterCount(text))
                           .arg(LateReasonScreenState::maxReasonLength));
    // The counter is updated here directly. Any redraw comes only from the state's changed signal.
    m_state->setReasonText(text);
}

void LateReasonScreen::redraw()
{
    const bool submitting = m_state->isSubmitting();
    // While a submit runs, the field is disabled and the button shows its submitting face at the
    // same moment.
    m_field->setEnabled(!submitting);
    m_submit->setSubmitting(submitting);
    m_error->setText(m_state->validationError());
    m_errorRow->setVisible(!m_state->validationError().isEmpty());
    // Focus returns to the field after each redraw unless a submit is running or the screen is
    // hidden. It is not stolen again if the field already has it.
    if (!submitting && !m_field->hasFocus() && isVisible())
        m_field->setFocus(Qt::OtherFocusReason);
}

void LateReasonScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A later show neither replays the entrance nor installs a second filter on the window.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The filter goes on here rather than in the constructor, because window() is only the real
    // top-level once the screen sits inside it.
    window()->installEventFilter(this);
    m_entrance->start();
}

void LateReasonScreen::keyPressEvent(QKeyEvent *event)
{
    // Refused without a word: this screen is left only by submitting.
    if (isBackRequest(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LateReasonScreen::mousePressEvent(QMouseEvent *event)
{
    // The back button is accepted on both press and release, so neither event reaches parent
    // widgets.
    if (isBackButton(event)) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void LateReasonScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (isBackButton(event)) {
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool LateReasonScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize) {
        // The pill wraps only when its one-line width exceeds the column. If the pill measures 400
        // px and the column narrows to 320 px, it wraps and takes the full 320 px. Once the column
        // is wider than 400 px again, wrapping stops and the minimum width returns to 0.
        const bool wrap = m_pillLineWidth > m_content->width();
        m_pill->setWordWrap(wrap);
        m_pill->setMinimumWidth(wrap ? m_content->width() : 0);
    }
    // Closing the whole window ends the screen too, so whoever waits for it is not kept
    // waiting while the app quits; nothing was sent, so nothing is recorded.
    if (watched == window() && event->type() == QEvent::Close) {
        // The check waits one event-loop turn because the close event may still be refused. closed
        // is emitted only if the window really is hidden by then.
        QTimer::singleShot(0, this, [this] {
            if (!window()->isVisible())
                emit closed();
        });
    }
    // Both cases only observe. The event always continues to its target.
    return QWidget::eventFilter(watched, event);
}

void LateReasonScreen::leave()
{
    // closed is emitted before the pop, while the screen still exists. The pop happens only if
    // this screen is still the navigator's current one.
    emit closed();
    if (m_navigator.currentScreen() == this)
        m_navigator.pop();
}
