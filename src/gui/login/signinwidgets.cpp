/*
 * PasswordField lays an eye tool button over the right end of a FloatingLabelField. A click only
 * emits eyeClicked, and the owner calls setObscured, which sets the echo mode, icon, tooltip and
 * accessible name together. LoadingButton keeps its label in m_text. setLoading swaps the label
 * for a centred spinner and disables the button, and undoes both when loading ends.
 */
#include "gui/login/signinwidgets.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"

#include <QAction>
#include <QToolButton>

namespace {
constexpr int eyeSize = 22;
} // namespace

PasswordField::PasswordField(QWidget *parent)
    : FloatingLabelField(QStringLiteral("Password"),
                         MaterialIcons::icon(QStringLiteral("lock"), AppTheme::current().onSurfaceVariant),
                         parent),
      m_eye(new QToolButton(this))
{
    m_eye->setObjectName(QStringLiteral("passwordVisibilityButton"));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setAutoRaise(true);
    AppTheme::setRole(*m_eye, AppTheme::Role::Icon);
    m_eye->setIconSize(QSize(eyeSize, eyeSize));
    // Reached by Tab, but a click leaves the caret in the field.
    m_eye->setFocusPolicy(Qt::TabFocus);
    // Given the same 30 px side that resizeEvent uses for the eye button.
    reserveTrailingRoom(eyeSize + 8);
    connect(m_eye, &QToolButton::clicked, this, &PasswordField::eyeClicked);
    // The field starts hidden, which also sets the first icon and tooltip.
    setObscured(true);
}

void PasswordField::setObscured(bool obscured)
{
    setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // An open eye while hidden, a crossed eye while shown.
    m_eye->setIcon(
        MaterialIcons::icon(obscured ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                            AppTheme::current().onSurfaceVariant, eyeSize));
    const QString action = obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password");
    m_eye->setToolTip(action);
    m_eye->setAccessibleName(action);
}

void PasswordField::resizeEvent(QResizeEvent *event)
{
    FloatingLabelField::resizeEvent(event);
    const int side = eyeSize + 8;
    // The button is a 30 px square, 8 px in from the right edge and centred on boxRect, 1 px
    // lower. For example, a width of 300 gives x = 262.
    m_eye->setGeometry(width() - side - 8, boxRect().center().y() - side / 2 + 1, side, side);
}

LoadingButton::LoadingButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent), m_text(text), m_spinner(new CircularProgressIndicator(this, 20))
{
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    AppTheme::setRole(*this, AppTheme::Role::Filled);
    // The spinner stands in for the text while loading; the name stays for a screen reader.
    setAccessibleName(text);
    m_spinner->setColor(AppTheme::current().onFill);
    m_spinner->hide();
}

void LoadingButton::setLoading(bool loading)
{
    // Disabled while loading, so the button cannot be clicked again. The empty text leaves only
    // the spinner, and m_text restores the label afterwards.
    setEnabled(!loading);
    setText(loading ? QString() : m_text);
    m_spinner->setVisible(loading);
}

void LoadingButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    const QSize size = m_spinner->sizeHint();
    // Centres the spinner at its size hint on every resize, so it stays centred as the button
    // grows.
    m_spinner->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                           size.height());
}
