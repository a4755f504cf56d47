/*
 * Builds the lock screen: a centred card on a scrollable gradient with a welcome line, a password
 * field, error and offline notes, an Unlock button and a switch to another account, plus an about
 * link below the card. LockScreenState does the work; the page forwards input to it and redraws
 * every widget from it on each changed signal. The state asks for navigation and the identity
 * question by signals. Start-up is split in two: startLocal runs once the event loop turns, and
 * startWatching after the first paint or sooner when the state asks for the calendar page.
 */
#include "gui/lock/lockpage.h"

#include "gui/about/aboutdialog.h"
#include "gui/login/signinwidgets.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/afterfirstpaint.h"
#include "gui/widgets/alertdialog.h"
#include "gui/widgets/card.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/elidedlabel.h"
#include "gui/widgets/gradientbackground.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"
#include "signin/identityanswer.h"
#include "signin/lockscreenstate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The card is at most 400 pixels wide and keeps 16 pixels free on each side in a narrow window.
constexpr int cardWidth = 400;
constexpr int narrowMargin = 16;
} // namespace

// The state is a child of the page and goes with it; services must outlive the page, since the
// about button's lambda captures it by reference.
LockPage::LockPage(AppServices &services, Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_navigator(navigator), m_state(new LockScreenState(services, this))
{
    setObjectName(QStringLiteral("lockPage"));
    const AppTheme &theme = AppTheme::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Scrolls when the window is lower than the card.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a Tab stop of its own: it scrolls to whichever field has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *background = new GradientBackground(scroll);
    scroll->setWidget(background);
    outer->addWidget(scroll);
    // A grid layout centres the card in its one cell; the about link goes in the row below.
    auto *centring = new QGridLayout(background);

    auto *card = new Card(QStringLiteral("lockCard"), background);
    m_card = card;
    centring->addWidget(card, 0, 0, Qt::AlignCenter);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(32, 32, 32, 24);
    layout->setSpacing(12);
    auto *icon = new QLabel(card);
    icon->setPixmap(MaterialIcons::pixmap(QStringLiteral("lock_outline"), theme.primary, 64));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    // The username the server gave, cut at its end when long: "Welcome back," always shows.
    m_welcome = new ElidedLabel(card);
    m_welcome->setObjectName(QStringLiteral("welcomeLabel"));
    m_welcome->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_welcome);
    auto *explanation = new WrappedLabel(
        QStringLiteral("Your session is locked. Please enter your password to continue."), card);
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setObjectName(QStringLiteral("lockExplanation"));
    layout->addWidget(explanation);
    layout->addSpacing(8);

    // The state, not the field, decides whether the password is obscured; redraw copies that in.
    m_passwordField = new PasswordField(card);
    m_passwordField->setObjectName(QStringLiteral("passwordField"));
    layout->addWidget(m_passwordField);
    // Plain text, so an error message is shown literally; redraw hides it while empty.
    m_error = new WrappedLabel(card);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setTextFormat(Qt::PlainText);
    layout->addWidget(m_error);

    // Shown only while the state reports offline mode.
    m_offlineRow = new QWidget(card);
    m_offlineRow->setObjectName(QStringLiteral("offlineRow"));
    auto *offline = new QHBoxLayout(m_offlineRow);
    offline->setContentsMargins(0, 0, 0, 0);
    auto *wifi = new QLabel(m_offlineRow);
    wifi->setPixmap(MaterialIcons::pixmap(QStringLiteral("wifi_off"),
                                          AppTheme::current().severity(Severity::PartialSuccess), 18));
    auto *offlineText = new QLabel(QStringLiteral("Operating in offline mode"), m_offlineRow);
    offlineText->setObjectName(QStringLiteral("offlineText"));
    offline->addStretch();
    offline->addWidget(wifi);
    offline->addWidget(offlineText);
    offline->addStretch();
    layout->addWidget(m_offlineRow);
    m_connectionProblem = new WrappedLabel(card);
    m_connectionProblem->setObjectName(QStringLiteral("connectionProblemLabel"));
    m_connectionProblem->setTextFormat(Qt::PlainText); // may carry a host name or a server's words
    m_connectionProblem->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_connectionProblem);

    // The button's spinner gets its own object name so it can be found apart from the button.
    m_unlockButton = new LoadingButton(QStringLiteral("Unlock"), card);
    m_unlockButton->setObjectName(QStringLiteral("unlockButton"));
    m_unlockButton->spinner()->setObjectName(QStringLiteral("unlockSpinner"));
    layout->addWidget(m_unlockButton);
    auto *otherAccount = new QPushButton(QStringLiteral("Sign in with different account"), card);
    otherAccount->setObjectName(QStringLiteral("differentAccountButton"));
    otherAccount->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*otherAccount, AppTheme::Role::Text);
    layout->addWidget(otherAccount, 0, Qt::AlignHCenter);
    // Parented to the background, outside the card, so it sits below the card rather than inside
    // it.
    auto *about = new QPushButton(QStringLiteral("About Vorlane"), background);
    about->setObjectName(QStringLiteral("aboutLink"));
    about->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*about, AppTheme::Role::Text);
    centring->addWidget(about, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(about, &QPushButton::clicked, this, [&services, this] { AboutDialog::open(services, window()); });

    // textEdited fires only for the user's typing, not for clear(), so clearing the field on
    // passwordFieldCleared does not send an empty text back to the state.
    connect(m_passwordField, &QLineEdit::textEdited, m_state, &LockScreenState::setPasswordText);
    connect(m_passwordField, &PasswordField::eyeClicked, m_state, &LockScreenState::toggleObscurePassword);
    // Enter in the field and the Unlock button both call the same submit.
    connect(m_passwordField, &QLineEdit::returnPressed, m_state, &LockScreenState::submit);
    connect(m_unlockButton, &QPushButton::clicked, m_state, &LockScreenState::submit);
    connect(otherAccount, &QPushButton::clicked, m_state, &LockScreenState::signInWithDifferentAccount);
    // One redraw covers any change the state reports.
    connect(m_state, &LockScreenState::changed, this, &LockPage::redraw);
    connect(m_state, &LockScreenState::passwordFieldCleared, m_passwordField, &QLineEdit::clear);
    // The question dialog is built by the page, and the answer goes back to the state.
    connect(m_state, &LockScreenState::questionRequested, this, &LockPage::showQuestion);
    connect(m_state, &LockScreenState::calendarPageRequested, this, [this] {
        // An active session moves on before the first frame: the set-up is still completed.
        m_state->startWatching();
        m_navigator.openCalendarPage();
    });
    connect(m_state, &LockScreenState::loginPageRequested, this, [this] { m_navigator.openLoginPage(); });
    // The caret starts in the password field.
    setFocusProxy(m_passwordField);
    redraw();
    // Once the navigator shows this screen, so moving on replaces it rather than the opener.
    QTimer::singleShot(0, m_state, &LockScreenState::startLocal);
    // The system's connection watch loads plugins and the queue goes to the network: both wait
    // for the first frame.
    AfterFirstPaint::run(*this, [state = m_state] { state->startWatching(); });
}

// The card takes 400 pixels or the page width less 32, whichever is smaller: a 360-pixel page
// gives a 328-pixel card.
void LockPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_card->setFixedWidth(std::min(cardWidth, width() - 2 * narrowMargin));
}

// Reads every shown value again from the state, so one changed signal covers any mix of changes;
// the error and connection-problem labels hide while their text is empty, leaving no gap.
void LockPage::redraw()
{
    m_welcome->setText(u"Welcome back, " + m_state->username());
    m_passwordField->setObscured(m_state->obscurePassword());
    m_error->setText(m_state->errorMessage());
    m_error->setVisible(!m_state->errorMessage().isEmpty());
    m_offlineRow->setVisible(m_state->isOfflineMode());
    m_connectionProblem->setText(m_state->connectionProblem());
    m_connectionProblem->setVisible(!m_state->connectionProblem().isEmpty());
    m_unlockButton->setLoading(m_state->isLoading());
}

// The dialog goes on the window, not on the page; m_question is kept so the destructor can close
// it.
void LockPage::showQuestion(const QString &text)
{
    auto *question = new AlertDialog(QStringLiteral("Quick Question!"), text, window());
    m_question = question;
    question->setObjectName(QStringLiteral("questionDialog"));
    question->addAction(QStringLiteral("No"), QStringLiteral("questionNoButton"));
    question->addAction(QStringLiteral("Yes"), QStringLiteral("questionYesButton"));
    // The buttons in their order, then Escape: going back gives "no response".
    connect(question, &AlertDialog::finished, m_state, [this](int action) {
        // The action index follows addAction's order: 0 is No and 1 is Yes; a negative index maps
        // to NoResponse.
        static constexpr IdentityAnswer answers[] = {IdentityAnswer::No, IdentityAnswer::Yes};
        m_state->answerQuestion(action < 0 ? IdentityAnswer::NoResponse : answers[action]);
    });
    question->open();
}

LockPage::~LockPage()
{
    // The question sits on the window, above every screen: it goes with this one.
    if (m_question)
        m_question->close();
}
