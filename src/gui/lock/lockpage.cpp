#include "gui/lock/lockpage.h"

#include "gui/login/signinicons.h"
#include "gui/login/signinwidgets.h"
#include "gui/shell/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/card.h"
#include "gui/widgets/circularprogressindicator.h"
#include "signin/identityanswer.h"
#include "signin/lockscreenstate.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int cardWidth = 400;
constexpr QRgb offlineOrange = StatusColors::partialSuccess;
} // namespace

LockPage::LockPage(AppServices &services, Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_navigator(navigator), m_state(new LockScreenState(services, this))
{
    setObjectName(QStringLiteral("lockPage"));
    const AppTheme &theme = AppTheme::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new GradientBackground(this);
    outer->addWidget(background);
    auto *centring = new QGridLayout(background);

    auto *card = new Card(QStringLiteral("lockCard"), background);
    card->setFixedWidth(cardWidth);
    centring->addWidget(card, 0, 0, Qt::AlignCenter);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(32, 32, 32, 24);
    layout->setSpacing(12);
    auto *icon = new QLabel(card);
    icon->setPixmap(SigninIcons::pixmap(SigninIcons::Kind::LockOutline, theme.primary, 64));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    m_welcome = new QLabel(card);
    m_welcome->setObjectName(QStringLiteral("welcomeLabel"));
    m_welcome->setTextFormat(Qt::PlainText); // the username the server gave
    m_welcome->setAlignment(Qt::AlignCenter);
    m_welcome->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #212121;"));
    layout->addWidget(m_welcome);
    auto *explanation =
        new QLabel(QStringLiteral("Your session is locked. Please enter your password to continue."), card);
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setWordWrap(true);
    explanation->setStyleSheet(QStringLiteral("font-size: 14px; color: #616161;"));
    layout->addWidget(explanation);
    layout->addSpacing(8);

    m_passwordField = new PasswordField(card);
    m_passwordField->setObjectName(QStringLiteral("passwordField"));
    m_passwordField->setPlaceholderText(QStringLiteral("Password"));
    layout->addWidget(m_passwordField);
    m_error = new QLabel(card);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px;").arg(QColor(StatusColors::error).name()));
    layout->addWidget(m_error);

    m_offlineRow = new QWidget(card);
    m_offlineRow->setObjectName(QStringLiteral("offlineRow"));
    auto *offline = new QHBoxLayout(m_offlineRow);
    offline->setContentsMargins(0, 0, 0, 0);
    auto *wifi = new QLabel(m_offlineRow);
    wifi->setPixmap(SigninIcons::pixmap(SigninIcons::Kind::WifiOff, QColor(offlineOrange), 18));
    auto *offlineText = new QLabel(QStringLiteral("Operating in offline mode"), m_offlineRow);
    offlineText->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px;").arg(QColor(offlineOrange).name()));
    offline->addStretch();
    offline->addWidget(wifi);
    offline->addWidget(offlineText);
    offline->addStretch();
    layout->addWidget(m_offlineRow);

    m_unlockButton = new LoadingButton(QStringLiteral("Unlock"), card);
    m_unlockButton->setObjectName(QStringLiteral("unlockButton"));
    m_unlockButton->spinner()->setObjectName(QStringLiteral("unlockSpinner"));
    layout->addWidget(m_unlockButton);
    auto *otherAccount = new QPushButton(QStringLiteral("Sign in with different account"), card);
    otherAccount->setObjectName(QStringLiteral("differentAccountButton"));
    otherAccount->setFlat(true);
    otherAccount->setCursor(Qt::PointingHandCursor);
    otherAccount->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 6px; }").arg(theme.primary.name()));
    layout->addWidget(otherAccount, 0, Qt::AlignHCenter);

    connect(m_passwordField, &QLineEdit::textEdited, m_state, &LockScreenState::setPasswordText);
    connect(m_passwordField, &PasswordField::eyeClicked, m_state, &LockScreenState::toggleObscurePassword);
    connect(m_passwordField, &QLineEdit::returnPressed, m_state, &LockScreenState::submit);
    connect(m_unlockButton, &QPushButton::clicked, m_state, &LockScreenState::submit);
    connect(otherAccount, &QPushButton::clicked, m_state, &LockScreenState::signInWithDifferentAccount);
    connect(m_state, &LockScreenState::changed, this, &LockPage::redraw);
    connect(m_state, &LockScreenState::passwordFieldCleared, m_passwordField, &QLineEdit::clear);
    connect(m_state, &LockScreenState::questionRequested, this, &LockPage::showQuestion);
    connect(m_state, &LockScreenState::calendarPageRequested, this,
            [this] { m_navigator.openCalendarPage(); });
    connect(m_state, &LockScreenState::loginPageRequested, this, [this] { m_navigator.openLoginPage(); });
    redraw();
    // Once the navigator shows this screen, so moving on replaces it rather than the opener.
    QTimer::singleShot(0, m_state, &LockScreenState::start);
}

void LockPage::redraw()
{
    m_welcome->setText(u"Welcome back, " + m_state->username());
    m_passwordField->setObscured(m_state->obscurePassword());
    m_error->setText(m_state->errorMessage());
    m_error->setVisible(!m_state->errorMessage().isEmpty());
    m_offlineRow->setVisible(m_state->isOfflineMode());
    m_unlockButton->setLoading(m_state->isLoading());
}

void LockPage::showQuestion(const QString &text)
{
    auto *dialog = new QDialog(this);
    m_question = dialog;
    dialog->setObjectName(QStringLiteral("questionDialog"));
    dialog->setWindowTitle(QStringLiteral("Quick Question!"));
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    auto *title = new QLabel(QStringLiteral("Quick Question!"), dialog);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    layout->addWidget(title);
    auto *content = new QLabel(text, dialog);
    content->setObjectName(QStringLiteral("questionText"));
    content->setWordWrap(true);
    content->setMinimumWidth(360);
    content->setStyleSheet(QStringLiteral("font-size: 15px;"));
    layout->addWidget(content);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString buttonStyle = QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 16px;"
                                               " font-weight: bold; }")
                                    .arg(AppTheme::current().primary.name());
    auto *no = new QPushButton(QStringLiteral("No"), dialog);
    no->setObjectName(QStringLiteral("questionNoButton"));
    auto *yes = new QPushButton(QStringLiteral("Yes"), dialog);
    yes->setObjectName(QStringLiteral("questionYesButton"));
    for (QPushButton *button : {no, yes}) {
        button->setStyleSheet(buttonStyle);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // Whichever way it closes, the state hears one answer.
    auto answer = std::make_shared<IdentityAnswer>(IdentityAnswer::NoResponse);
    connect(no, &QPushButton::clicked, dialog, [dialog, answer] {
        *answer = IdentityAnswer::No;
        dialog->accept();
    });
    connect(yes, &QPushButton::clicked, dialog, [dialog, answer] {
        *answer = IdentityAnswer::Yes;
        dialog->accept();
    });
    connect(dialog, &QDialog::finished, m_state, [this, answer] { m_state->answerQuestion(*answer); });
    dialog->open();
}
