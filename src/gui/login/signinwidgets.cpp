#include "gui/login/signinwidgets.h"

#include "gui/login/signinicons.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"

#include <QAction>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int eyeSize = 22;
} // namespace

void GradientBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor top = AppTheme::current().primary;
    top.setAlpha(qRound(255 * 0.05));
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(rect(), gradient);
}

QString signinFieldStyle()
{
    const AppTheme &theme = AppTheme::current();
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 10px 8px;"
                          " background: white; font-size: 15px;"
                          " lineedit-password-character: 8226; }"
                          "QLineEdit:focus { border: 2px solid %2; }")
        .arg(theme.outline.name(), theme.primary.name());
}

PasswordField::PasswordField(QWidget *parent) : QLineEdit(parent), m_eye(new QToolButton(this))
{
    const QColor iconColor = AppTheme::current().onSurfaceVariant;
    addAction(SigninIcons::icon(SigninIcons::Kind::Lock, iconColor), QLineEdit::LeadingPosition);
    m_eye->setObjectName(QStringLiteral("passwordVisibilityButton"));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setAutoRaise(true);
    m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    m_eye->setIconSize(QSize(eyeSize, eyeSize));
    m_eye->setFocusPolicy(Qt::NoFocus);
    setTextMargins(0, 0, eyeSize + 8, 0);
    setStyleSheet(signinFieldStyle());
    connect(m_eye, &QToolButton::clicked, this, &PasswordField::eyeClicked);
    setObscured(true);
}

void PasswordField::setObscured(bool obscured)
{
    setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // An open eye while hidden, a crossed eye while shown.
    m_eye->setIcon(SigninIcons::icon(obscured ? SigninIcons::Kind::Eye : SigninIcons::Kind::EyeOff,
                                     AppTheme::current().onSurfaceVariant, eyeSize));
    m_eye->setToolTip(obscured ? tr("Show password") : tr("Hide password"));
}

void PasswordField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    m_eye->setGeometry(width() - eyeSize - 12, (height() - eyeSize) / 2, eyeSize + 4, eyeSize);
}

LoadingButton::LoadingButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent), m_text(text), m_spinner(new CircularProgressIndicator(this, 20))
{
    const AppTheme &theme = AppTheme::current();
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: 15px;"
                       " border: none; border-radius: 8px; }"
                       "QPushButton:disabled { background: %2; }")
            .arg(theme.primary.name(), theme.primary.lighter(130).name()));
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
}

void LoadingButton::setLoading(bool loading)
{
    setEnabled(!loading);
    setText(loading ? QString() : m_text);
    m_spinner->setVisible(loading);
}

void LoadingButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                           size.height());
}
