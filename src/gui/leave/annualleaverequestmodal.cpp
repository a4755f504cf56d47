/*
 * Builds the leave request card over a scrim and mirrors AnnualLeaveRequestState. Field edits and
 * picked dates go into the state, and every changed signal runs redraw, which refreshes texts,
 * dates, errors and the submitting look. Submitting hands the state's request to the background
 * runner. An accepted request shows a success message through the navigator and finishes with
 * true; the close button, "Maybe Later" and dismissal finish with false. finish emits closed and
 * then closes, and WA_DeleteOnClose then deletes the dialog along with any picker still open.
 */
#include "gui/leave/annualleaverequestmodal.h"

#include "account/appservices.h"
#include "core/backgroundwork.h"
#include "core/timings.h"
#include "gui/leave/customdatepickerdialog.h"
#include "gui/leave/leaveformwidgets.h"
#include "gui/leave/notificationoverlay.h"
#include "gui/leave/remainingleaveline.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/theme/emojitext.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/fittingscrollarea.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"
#include "leave/annualleaverequeststate.h"
#include "leave/leaverules.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// How long the success message stays up, in milliseconds.
constexpr int successMessageMs = 4000;

QWidget *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    // A 1 px tall frame, given an object name for styling.
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("leaveDivider"));
    return line;
}
} // namespace

AnnualLeaveRequestModal::AnnualLeaveRequestModal(AppServices &services, Navigator &navigator,
                                                 std::optional<int> remainingDays, QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, true), m_services(services), m_navigator(navigator),
      m_state(new AnnualLeaveRequestState(services, this))
{
    setObjectName(QStringLiteral("leaveRequestDialog"));
    // Closing deletes the dialog, so nothing may use it after finish has called close().
    setAttribute(Qt::WA_DeleteOnClose);
    card()->setMaximumSize(500, 700);
    auto *shadow = new QGraphicsDropShadowEffect(card());
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 8);
    shadow->setColor(AppTheme::withAlpha(AppTheme::current().shadow, 60));
    card()->setGraphicsEffect(shadow);
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FittingScrollArea(buildContent(remainingDays), card()));
    // The days field is asked to take focus first.
    setInitialFocus(m_days);

    // Dismissal counts as a refusal, the same as the close and "Maybe Later" buttons.
    connect(this, &CardOverlay::dismissed, this, [this] { finish(false); });
    connect(m_state, &AnnualLeaveRequestState::changed, this, &AnnualLeaveRequestModal::redraw);
    connect(m_state, &AnnualLeaveRequestState::noticeRequested, this, [this](const QString &message) {
        // Notices are shown over this dialog, for as long as timings.noticeBanner says.
        NotificationOverlay::showNotification(this, message, m_services.timings.noticeBanner);
    });
    connect(m_state, &AnnualLeaveRequestState::requestAccepted, this, [this](const QString &message) {
        // The success message goes through the navigator, so it outlives this dialog, which finish
        // is about to close and delete.
        m_navigator.showMessage(message, AppTheme::current().severity(Severity::Success), successMessageMs,
                                QStringLiteral("celebration"));
        finish(true);
    });
    redraw();
}

// m_picker is a QPointer, so it is null once the picker is already gone, and deleting null does
// nothing.
AnnualLeaveRequestModal::~AnnualLeaveRequestModal()
{
    // A picker opened from here goes with the dialog.
    delete m_picker;
}

QWidget *AnnualLeaveRequestModal::buildContent(std::optional<int> remainingDays)
{
    // Created without a parent; the constructor hands it to the scroll area on the card.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(buildHeader(content));
    layout->addWidget(buildInformation(content));
    if (remainingDays) {
        // The balance, also when none is left: the server decides whether to grant more.
        auto *remaining = new RemainingLeaveLine(QStringLiteral("leaveDialogRemaining"), content);
        remaining->setRemaining(*remainingDays);
        layout->addWidget(remaining);
    }
    layout->addWidget(divider(content));

    auto *daysColumn = new QVBoxLayout;
    daysColumn->addWidget(LeaveForm::caption(QStringLiteral("How many days off?"), content));
    m_days = new QLineEdit(content);
    m_days->setObjectName(QStringLiteral("leaveDaysField"));
    m_days->setAccessibleName(QStringLiteral("How many days off?"));
    m_days->setPlaceholderText(QStringLiteral("Enter vacation days..."));
    // This is only a hint to input methods. No validator is set, so any text reaches setDaysText.
    m_days->setInputMethodHints(Qt::ImhDigitsOnly);
    daysColumn->addWidget(m_days);
    layout->addWidget(LeaveForm::fieldBox(QStringLiteral("leaveDaysBox"), QStringLiteral("beach_access"),
                                          daysColumn, content));
    m_daysError = LeaveForm::fieldError(QStringLiteral("leaveDaysError"), content);
    layout->addWidget(m_daysError);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(12);
    m_from = new DateBox(QStringLiteral("leaveFromBox"), QStringLiteral("Vacation Starts"), content);
    m_to = new DateBox(QStringLiteral("leaveToBox"), QStringLiteral("Vacation Ends"), content);
    dates->addWidget(m_from, 1);
    dates->addWidget(m_to, 1);
    layout->addLayout(dates);
    m_range = new RangeBox(content);
    layout->addWidget(m_range);

    auto *reasonColumn = new QVBoxLayout;
    reasonColumn->addWidget(LeaveForm::caption(QStringLiteral("Why do you deserve this break? *"), content));
    m_reason = new QPlainTextEdit(content);
    m_reason->setObjectName(QStringLiteral("leaveReasonField"));
    m_reason->setAccessibleName(QStringLiteral("Why do you deserve this break?"));
    m_reason->setPlaceholderText(
        QStringLiteral("Tell us why you need this vacation...\n(Minimum 10 characters)"));
    m_reason->setTabChangesFocus(true);
    m_reason->setFrameShape(QFrame::NoFrame);
    m_reason->ensurePolished(); // its font comes from the style sheet
    // The height fits four text lines plus 12 px. With 18 px line spacing this is 4·18 + 12 = 84
    // px.
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 4 + 12);
    reasonColumn->addWidget(m_reason);
    layout->addWidget(LeaveForm::fieldBox(QStringLiteral("leaveReasonBox"),
                                          QStringLiteral("sentiment_satisfied_alt"), reasonColumn, content));
    m_reasonError = LeaveForm::fieldError(QStringLiteral("leaveReasonError"), content);
    layout->addWidget(m_reasonError);
    layout->addWidget(buildButtons(content));

    // Each keystroke goes straight to the state. Errors and the range update later through redraw.
    connect(m_days, &QLineEdit::textChanged, m_state, &AnnualLeaveRequestState::setDaysText);
    connect(m_reason, &QPlainTextEdit::textChanged, m_state,
            [this] { m_state->setDescription(m_reason->toPlainText()); });
    // Both date boxes share openPicker. The state supplies the picker's initial, first and last
    // dates and its title, and the member pointer picks which setter receives the date.
    connect(m_from, &QPushButton::clicked, this,
            [this] { openPicker(m_state->fromDateRequest(), &AnnualLeaveRequestState::fromDatePicked); });
    connect(m_to, &QPushButton::clicked, this,
            [this] { openPicker(m_state->toDateRequest(), &AnnualLeaveRequestState::toDatePicked); });
    return content;
}

QWidget *AnnualLeaveRequestModal::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *emoji = new QLabel(header);
    EmojiText::setText(*emoji, QStringLiteral("🏖️"));
    emoji->setAccessibleName(QStringLiteral("Beach with umbrella"));
    emoji->setAlignment(Qt::AlignCenter);
    emoji->setFixedSize(44, 44);
    emoji->setObjectName(QStringLiteral("leaveEmoji"));
    row->addWidget(emoji);
    auto *title = new QLabel(QStringLiteral("Time for a Break!"), header);
    title->setObjectName(QStringLiteral("leaveTitle"));
    row->addWidget(title, 1);
    auto *close = new QToolButton(header);
    close->setObjectName(QStringLiteral("leaveCloseButton"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(MaterialIcons::icon(QStringLiteral("close"), AppTheme::current().leave.ink, 22));
    close->setIconSize(QSize(22, 22));
    close->setCursor(Qt::PointingHandCursor);
    close->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(close, 0, Qt::AlignTop);
    // The × closes as a refusal, so closed carries false.
    connect(close, &QToolButton::clicked, this, [this] { finish(false); });
    return header;
}

QWidget *AnnualLeaveRequestModal::buildInformation(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("leaveInfoBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconLabel(QStringLiteral("info"), AppTheme::current().leave.infoIcon, 22, box), 0,
                   Qt::AlignTop);
    m_information = new WrappedLabel(box);
    m_information->setObjectName(QStringLiteral("leaveInfoText"));
    row->addWidget(m_information, 1);
    return box;
}

QWidget *AnnualLeaveRequestModal::buildButtons(QWidget *parent)
{
    auto *buttons = new QWidget(parent);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(12);
    m_later = new QPushButton(QStringLiteral("Maybe Later"), buttons);
    m_later->setObjectName(QStringLiteral("leaveLaterButton"));
    m_submit = new QPushButton(buttons);
    m_submit->setObjectName(QStringLiteral("leaveSubmitButton"));
    m_submit->setAccessibleName(QStringLiteral("Book My Break!"));
    // The spinner is a child of the submit button, hidden until a submit starts. redraw centres it
    // over the button.
    m_spinner = new CircularProgressIndicator(m_submit, 20);
    m_spinner->setColor(AppTheme::current().onFill);
    m_spinner->hide();
    for (QPushButton *button : {m_later, m_submit}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(46);
        row->addWidget(button, 1);
    }
    connect(m_later, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_submit, &QPushButton::clicked, this, &AnnualLeaveRequestModal::submit);
    return buttons;
}

void AnnualLeaveRequestModal::redraw()
{
    const AnnualLeaveRequestState &state = *m_state;
    m_information->setText(state.informationText());
    const auto from = state.fromDate();
    const auto to = state.toDate();
    m_from->showDay(QStringLiteral("flight_takeoff"), AppTheme::current().leave.accent,
                    from ? LeaveRules::displayDate(*from) : QStringLiteral("Pick a happy day!"), !from);
    m_to->showDay(QStringLiteral("flight_land"),
                  from ? AppTheme::current().leave.accent : AppTheme::current().textHint,
                  to ? LeaveRules::displayDate(*to) : QStringLiteral("Pick a sad day..."), !to);
    // Until the first day is known the last one cannot be picked.
    m_to->setEnabled(from.has_value());
    // The range line appears only when both days are set, and its text is refreshed only then.
    m_range->setVisible(from && to);
    if (from && to)
        m_range->showRange(state.rangeText(), state.shouldShowValidationWarning());
    m_daysError->setText(state.daysError());
    m_daysError->setVisible(!state.daysError().isEmpty());
    m_reasonError->setText(state.reasonError());
    m_reasonError->setVisible(!state.reasonError().isEmpty());

    const bool submitting = state.isSubmitting();
    m_later->setEnabled(!submitting);
    m_submit->setEnabled(!submitting);
    // While submitting, text and icon are cleared so the centred spinner stands alone on the
    // button.
    m_submit->setText(submitting ? QString() : QStringLiteral("Book My Break!"));
    m_submit->setIcon(
        submitting ? QIcon()
                   : MaterialIcons::icon(QStringLiteral("celebration"), AppTheme::current().onFill, 20));
    m_spinner->setVisible(submitting);
    // The spinner is centred on the button's current size. A 200×46 button and a 20×20 spinner put
    // it at (90, 13).
    m_spinner->move((m_submit->width() - m_spinner->width()) / 2,
                    (m_submit->height() - m_spinner->height()) / 2);
}

void AnnualLeaveRequestModal::openPicker(const DatePickerRequest &request,
                                         void (AnnualLeaveRequestState::*store)(const QDateTime &))
{
    // The picker is parented to the top-level window rather than the card, so it covers the whole
    // window. The destructor still deletes it.
    auto *picker = new CustomDatePickerDialog(request.initialDate, request.firstDate, request.lastDate,
                                              request.title, window());
    // Each picked date goes straight to the chosen state setter, and the state's changed signal
    // then drives redraw.
    connect(picker, &CustomDatePickerDialog::datePicked, m_state, store);
    // m_picker holds only the latest picker; opening another replaces the pointer.
    m_picker = picker;
    picker->open();
}

void AnnualLeaveRequestModal::submit()
{
    // The state builds the work and the background runner runs it, under the given title for a
    // failure.
    m_services.background.start(QStringLiteral("Error submitting leave request"), m_state->submitRequest());
}

void AnnualLeaveRequestModal::finish(bool accepted)
{
    // closed is emitted before close(), because closing with WA_DeleteOnClose leads to the
    // dialog's deletion.
    emit closed(accepted);
    close();
}
