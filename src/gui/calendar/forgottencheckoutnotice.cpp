#include "gui/calendar/forgottencheckoutnotice.h"

#include "calendar/calendarpagestate.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QString withAlpha(QColor color, double opacity)
{
    color.setAlphaF(opacity);
    return color.name(QColor::HexArgb);
}
} // namespace

ForgottenCheckOutNotice::ForgottenCheckOutNotice(CalendarPageState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("forgottenCheckOutNotice"));
    setAttribute(Qt::WA_StyledBackground);
    const AppTheme &theme = AppTheme::current();
    setStyleSheet(QStringLiteral("#forgottenCheckOutNotice { background: %1; border: 1px solid %2;"
                                 " border-radius: 12px; }")
                      .arg(withAlpha(theme.error, 0.06), withAlpha(theme.error, 0.3)));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(10);
    layout->addWidget(new IconLabel(QStringLiteral("history"), theme.error, 22, this));
    m_text->setObjectName(QStringLiteral("forgottenCheckOutText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-weight: 500;").arg(theme.onSurface.name()));
    layout->addWidget(m_text, 1);
    auto *dismiss = new QPushButton(QStringLiteral("Dismiss"), this);
    dismiss->setObjectName(QStringLiteral("forgottenCheckOutDismiss"));
    dismiss->setAccessibleName(QStringLiteral("Dismiss the notice of the missed check-out"));
    AppTheme::setRole(*dismiss, AppTheme::Role::Text);
    layout->addWidget(dismiss);
    connect(dismiss, &QPushButton::clicked, &m_state, &CalendarPageState::dismissForgottenCheckOut);
    refresh();
}

void ForgottenCheckOutNotice::refresh()
{
    const std::optional<ForgottenCheckOut> forgotten = m_state.forgottenCheckOut();
    m_text->setText(forgotten ? forgotten->text() : QString());
    setVisible(forgotten.has_value());
}
