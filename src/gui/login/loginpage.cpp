/*
 * Builds the login screen and keeps it in step with a LoginPageState that the page owns. Typed
 * text, the eye button, the Remember Me box and LOGIN go to the state as calls. The state's
 * changed signal makes redraw read every shown value back from the state's getters. The state also
 * asks for the identity dialog, for its closing and for the calendar page, which the page carries
 * out on the window and the Navigator. Qt application state changes, and the Close event of the
 * top-level window, reach the state as lifecycle changes. The login status check is queued, so it
 * runs only after construction has returned.
 */
#include "gui/login/loginpage.h"

#include "account/appservices.h"
#include "core/applifecycle.h"
#include "core/timings.h"
#include "gui/about/aboutdialog.h"
#include "gui/identity/cuteavatardialog.h"
#include "gui/login/signinwidgets.h"
#include "gui/navigation/navigator.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/card.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/floatinglabelfield.h"
#include "gui/widgets/gradientbackground.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/svgpicture.h"
#include "gui/widgets/wrappedlabel.h"
#include "signin/identityanswer.h"
#include "signin/loginpagestate.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Used by resizeEvent: a page wider than wideThreshold gets a column of exactly this width,
// whatever the extra room.
constexpr int wideColumn = 450;
// At or below this width the column takes 90% of the page, e.g. 500 px gives 450 px and 400 px
// gives 360 px.
constexpr int wideThreshold = 600;
// How long the forgot-password message stays on the Navigator's message bar, in milliseconds.
constexpr int forgotPasswordMessageMs = 4000;

// The line under a field that shows its error. It starts hidden, and only showError reveals it,
// when the state reports a non-empty message.
QLabel *fieldError(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->hide();
    return label;
}

// An empty message hides the label, so the layout leaves no gap for a field that has no error.
void showError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// Hidden and suspended both count as Paused, and inactive counts as Inactive. Active, and any
// value the switch does not list, fall out of the switch as Resumed.
AppLifecycle lifecycleOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationInactive:
        return AppLifecycle::Inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        return AppLifecycle::Paused;
    case Qt::ApplicationActive:
        break;
    }
    return AppLifecycle::Resumed;
}
} // namespace

// m_state is parented to this page, so Qt deletes it with the page. The time limit is read once
// here and handed to every identity dialog the page opens.
LoginPage::LoginPage(AppServices &services, Navigator &navigator, QWidget *parent)
    : QWidget(parent), m_navigator(navigator), m_state(new LoginPageState(services, this)),
      m_answerLimit(services.timings.identityAnswer)
{
    setObjectName(QStringLiteral("loginPage"));
    const AppTheme &theme = AppTheme::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("loginTopBar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    // Fixed height, so the bar keeps its size when the window grows and only the scroll area takes
    // the extra height.
    topBar->setFixedHeight(64);
    auto *barLayout = new QHBoxLayout(topBar);
    barLayout->setContentsMargins(16, 8, 16, 8);
    auto *logo = new QLabel(topBar);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setPixmap(SvgPicture::pixmap(QStringLiteral(":/assets/logo.svg"), 40));
    logo->setAccessibleName(QStringLiteral("Vorlane"));
    barLayout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addWidget(topBar);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a Tab stop of its own: it scrolls to whichever field has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // With widgetResizable set, the background fills the viewport and grows taller only when the
    // column needs more room, at which point the area starts to scroll.
    auto *background = new GradientBackground(scroll);
    scroll->setWidget(background);
    layout->addWidget(scroll, 1);

    // The stretches on both sides keep m_column centred horizontally. Its width comes from
    // resizeEvent and not from this layout.
    auto *centring = new QHBoxLayout(background);
    centring->setContentsMargins(0, 32, 0, 32);
    m_column = new QWidget(background);
    centring->addStretch();
    centring->addWidget(m_column);
    centring->addStretch();

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Stretches above and below centre the column's content vertically when the window is taller
    // than the content.
    column->addStretch();
    auto *clock = new QLabel(m_column);
    clock->setPixmap(MaterialIcons::pixmap(QStringLiteral("access_time_filled"), theme.primary, 70));
    column->addWidget(clock, 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("Employee Attendance"), m_column);
    title->setObjectName(QStringLiteral("loginTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *subtitle = new QLabel(QStringLiteral("Sign in to continue"), m_column);
    subtitle->setObjectName(QStringLiteral("loginSubtitle"));
    column->addWidget(subtitle, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    // buildCard must run before setFocusProxy below, because it is what creates m_employeeIdField,
    // which is null until then.
    column->addWidget(buildCard());
    auto *about = new QPushButton(QStringLiteral("About Vorlane"), m_column);
    about->setObjectName(QStringLiteral("aboutLink"));
    about->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*about, AppTheme::Role::Text);
    column->addWidget(about, 0, Qt::AlignHCenter);
    // services is captured by reference, so it must outlive this page for the About button to
    // work.
    connect(about, &QPushButton::clicked, this, [&services, this] { AboutDialog::open(services, window()); });
    column->addStretch();
    // The caret starts in Employee ID.
    setFocusProxy(m_employeeIdField);

    // Every state change redraws the whole page, so the widgets never hold values that the state
    // does not.
    connect(m_state, &LoginPageState::changed, this, &LoginPage::redraw);
    // setText does not emit textEdited, so pushing the state's text into the fields does not feed
    // back into setEmployeeIdText or setPasswordText.
    connect(m_state, &LoginPageState::fieldsChanged, this, [this] {
        m_employeeIdField->setText(m_state->employeeIdText());
        m_passwordField->setText(m_state->passwordText());
    });
    // The identity dialog sits on the window and not on this page, so it is closed first.
    // Otherwise it would stay over the calendar page.
    connect(m_state, &LoginPageState::calendarPageRequested, this, [this] {
        closeIdentityDialog();
        m_navigator.openCalendarPage();
    });
    connect(m_state, &LoginPageState::identityDialogRequested, this, &LoginPage::showIdentityDialog);
    connect(m_state, &LoginPageState::identityDialogCloseRequested, this, &LoginPage::closeIdentityDialog);
    // m_state is the context object, so the connection ends when the state is deleted, even though
    // qApp outlives it.
    connect(qApp, &QGuiApplication::applicationStateChanged, m_state,
            [this](Qt::ApplicationState state) { m_state->handleLifecycleChange(lifecycleOf(state)); });
    // Draws the state's starting values once, before any changed signal has fired.
    redraw();
    // Once the navigator shows this screen, so moving on replaces it rather than the opener.
    QTimer::singleShot(0, m_state, &LoginPageState::checkLoginStatus);
}

LoginPage::~LoginPage()
{
    // The dialog sits on the window, above every screen: it goes with this one.
    closeIdentityDialog();
}

// Builds the form card inside m_column, so it must run after m_column exists. It fills the widget
// pointers that redraw reads and wires each input to the state.
QWidget *LoginPage::buildCard()
{
    auto *card = new Card(QStringLiteral("loginCard"), m_column);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(6);

    m_errorBox = new WrappedLabel(card);
    m_errorBox->setObjectName(QStringLiteral("errorBox"));
    m_errorBox->setTextFormat(Qt::PlainText); // the server's message
    form->addWidget(m_errorBox);

    m_employeeIdField = new FloatingLabelField(
        QStringLiteral("Employee ID"),
        MaterialIcons::icon(QStringLiteral("badge"), AppTheme::current().onSurfaceVariant), card);
    m_employeeIdField->setObjectName(QStringLiteral("employeeIdField"));
    form->addWidget(m_employeeIdField);
    m_employeeIdError = fieldError(QStringLiteral("employeeIdError"), card);
    form->addWidget(m_employeeIdError);
    form->addSpacing(10);

    m_passwordField = new PasswordField(card);
    m_passwordField->setObjectName(QStringLiteral("passwordField"));
    form->addWidget(m_passwordField);
    m_passwordError = fieldError(QStringLiteral("passwordError"), card);
    form->addWidget(m_passwordError);

    // The row has no parent until form->addLayout adopts it.
    auto *row = new QHBoxLayout;
    m_rememberMe = new QCheckBox(QStringLiteral("Remember Me"), card);
    m_rememberMe->setObjectName(QStringLiteral("rememberMeBox"));
    row->addWidget(m_rememberMe);
    row->addStretch();
    auto *forgot = new QPushButton(QStringLiteral("Forgot Password?"), card);
    forgot->setObjectName(QStringLiteral("forgotPasswordButton"));
    forgot->setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*forgot, AppTheme::Role::Text);
    row->addWidget(forgot);
    form->addSpacing(4);
    form->addLayout(row);
    form->addSpacing(12);

    m_loginButton = new LoadingButton(QStringLiteral("LOGIN"), card);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->spinner()->setObjectName(QStringLiteral("loginSpinner"));
    form->addWidget(m_loginButton);

    // textEdited fires only for the user's own edits, so only typing reaches the state and
    // programmatic setText calls are ignored.
    connect(m_employeeIdField, &QLineEdit::textEdited, m_state, &LoginPageState::setEmployeeIdText);
    connect(m_passwordField, &QLineEdit::textEdited, m_state, &LoginPageState::setPasswordText);
    // The eye only tells the state. The echo mode changes later, when redraw reads
    // obscurePassword.
    connect(m_passwordField, &PasswordField::eyeClicked, m_state, &LoginPageState::toggleObscurePassword);
    connect(m_rememberMe, &QCheckBox::toggled, m_state, &LoginPageState::setRememberMe);
    connect(forgot, &QPushButton::clicked, this, [this] {
        m_navigator.showMessage(QStringLiteral("Forgot password functionality"),
                                AppTheme::current().onSurface, forgotPasswordMessageMs);
    });
    // The state decides what a submit does. While it reports isLoading, redraw disables the button
    // through setLoading.
    connect(m_loginButton, &QPushButton::clicked, m_state, &LoginPageState::submit);
    return card;
}

// Reads every shown value from the state on each call. An empty error text hides its label.
void LoginPage::redraw()
{
    showError(m_errorBox, m_state->errorMessage());
    showError(m_employeeIdError, m_state->employeeIdError());
    showError(m_passwordError, m_state->passwordError());
    m_passwordField->setObscured(m_state->obscurePassword());
    m_rememberMe->setChecked(m_state->rememberMe());
    m_loginButton->setLoading(m_state->isLoading());
}

// The column width follows the page width, e.g. 800 px gives 450 px, and 600 px gives 540 px
// because the test is strictly greater.
void LoginPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int available = width();
    m_column->setFixedWidth(available > wideThreshold ? wideColumn : qRound(available * 0.9));
}

// The window is checked on every show, because the page may now sit in a different top-level
// window. The filter moves to the new window and is removed from the old one.
void LoginPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Closing the window leaves this screen: that counts as going back.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
}

// A Close of the watched window tells the state it is Detached and cancels any login in progress.
// The base result is returned, so the event is not consumed and the window still closes.
bool LoginPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Close) {
        m_state->handleLifecycleChange(AppLifecycle::Detached);
        m_state->cancelLogin();
    }
    return QWidget::eventFilter(watched, event);
}

// Any earlier dialog is closed first, so the page tracks one dialog at a time. The dialog is
// parented to the window, so it lies over the whole window.
void LoginPage::showIdentityDialog(const QString &username)
{
    closeIdentityDialog();
    m_dialog = new CuteAvatarDialog(username, m_answerLimit, window());
    connect(m_dialog, &CuteAvatarDialog::answered, m_state, &LoginPageState::answer);
    // The dialog's destruction, whatever ended it, reports a dismissal to the state. m_state is
    // the context, so nothing is called once the state is gone.
    connect(m_dialog, &QObject::destroyed, m_state, [this] { m_state->identityDialogDismissed(); });
    m_dialog->open();
}

// m_dialog is a QPointer, so once the dialog is destroyed it reads null. Calling this with no
// dialog open, or calling it twice, does nothing.
void LoginPage::closeIdentityDialog()
{
    if (m_dialog)
        m_dialog->close();
}
