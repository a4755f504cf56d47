/*
 * A card overlay that asks for proxy credentials on behalf of ProxySignIn. showOnRequest makes a
 * new dialog for each signInRequested. submit sends the trimmed user name and the password through
 * answer. Cancel, a back request, or destruction while the request is still asking and unanswered
 * goes through cancel. The Sign in button is enabled only while the user name is not blank.
 */
#include "gui/proxy/proxysignindialog.h"

#include "core/proxysignin.h"
#include "gui/login/signinwidgets.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProxySignInDialog::ProxySignInDialog(ProxySignIn &signIn, const QString &proxyHost, quint16 port,
                                     QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, false), m_signIn(&signIn),
      m_user(new FloatingLabelField(
          QStringLiteral("User name"),
          MaterialIcons::icon(QStringLiteral("person"), AppTheme::current().onSurfaceVariant), card())),
      m_password(new PasswordField(card())),
      m_signInButton(new QPushButton(QStringLiteral("Sign in"), card()))
{
    setObjectName(QStringLiteral("proxySignInDialog"));
    const AppTheme &theme = AppTheme::current();
    card()->setMaximumWidth(420);
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(new IconLabel(QStringLiteral("vpn_lock"), theme.primary, 44, card()), 0,
                      Qt::AlignHCenter);
    auto *heading = new WrappedLabel(title(proxyHost, port), card());
    heading->setObjectName(QStringLiteral("proxySignInTitle"));
    heading->setTextFormat(Qt::PlainText); // the host name comes from the system's settings
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto *note = new WrappedLabel(
        QStringLiteral("Your company's network asks for it. Vorlane keeps it until it closes and stores "
                       "it nowhere."),
        card());
    note->setObjectName(QStringLiteral("proxySignInNote"));
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    layout->addSpacing(6);
    m_user->setObjectName(QStringLiteral("proxyUserField"));
    layout->addWidget(m_user);
    m_password->setObjectName(QStringLiteral("proxyPasswordField"));
    layout->addWidget(m_password);
    layout->addSpacing(6);

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), card());
    cancel->setObjectName(QStringLiteral("proxyCancelButton"));
    AppTheme::setRole(*cancel, AppTheme::Role::Text);
    buttons->addStretch();
    buttons->addWidget(cancel);
    m_signInButton->setObjectName(QStringLiteral("proxySignInButton"));
    AppTheme::setRole(*m_signInButton, AppTheme::Role::Filled);
    // Starts disabled. The textChanged connection below enables it once the trimmed name is
    // non-empty, so "  " keeps it off.
    m_signInButton->setEnabled(false);
    buttons->addWidget(m_signInButton);
    layout->addLayout(buttons);
    setInitialFocus(m_user);

    connect(m_user, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_signInButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_password, &PasswordField::eyeClicked, this,
            [this] { m_password->setObscured(m_password->echoMode() == QLineEdit::Normal); });
    // Enter in the name moves to the password field, and Enter there submits.
    connect(m_user, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &ProxySignInDialog::submit);
    connect(m_signInButton, &QPushButton::clicked, this, &ProxySignInDialog::submit);
    connect(cancel, &QPushButton::clicked, this, &ProxySignInDialog::decline);
    connect(this, &ModalOverlay::backRequested, this, &ProxySignInDialog::decline);
}

ProxySignInDialog::~ProxySignInDialog()
{
    // Gone without an answer (the window closed): nobody waits for one any longer.
    if (!m_answered && m_signIn && m_signIn->isAsking())
        m_signIn->cancel();
}

// For example, host "gate" and port 3128 give "The proxy gate:3128 needs your network sign-in".
QString ProxySignInDialog::title(const QString &proxyHost, quint16 port)
{
    return u"The proxy " + proxyHost + u':' + QString::number(port) + u" needs your network sign-in";
}

void ProxySignInDialog::submit()
{
    const QString user = m_user->text().trimmed();
    // A blank name does nothing. This covers Enter in the password field, which skips the disabled
    // button.
    if (user.isEmpty())
        return;
    // Set before answering, so the destructor does not cancel a request that was already answered.
    m_answered = true;
    const QString password = m_password->text();
    // The fields are emptied before the dialog goes, so no copy outlives the answer here.
    m_password->clear();
    m_user->clear();
    if (m_signIn)
        m_signIn->answer(user, password);
    close();
}

void ProxySignInDialog::decline()
{
    // Only the password is cleared here. The request is cancelled before the dialog closes.
    m_answered = true;
    m_password->clear();
    if (m_signIn)
        m_signIn->cancel();
    close();
}

void ProxySignInDialog::showOnRequest(ProxySignIn &signIn, QWidget *window)
{
    // A new dialog is made and opened on the window for every request. window is the context
    // object, so the connection ends when the window is destroyed.
    QObject::connect(&signIn, &ProxySignIn::signInRequested, window,
                     [&signIn, window](const QString &proxyHost, quint16 port) {
                         auto *dialog = new ProxySignInDialog(signIn, proxyHost, port, window);
                         dialog->open();
                     });
}
