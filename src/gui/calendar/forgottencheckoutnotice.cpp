/*
 * Banner that mirrors CalendarPageState::forgottenCheckOut(). The constructor builds the icon, the
 * wrapping text and a Dismiss button, wires the button to the state's dismiss slot, and calls
 * refresh. refresh sets the text and shows the banner only while a forgotten check-out exists. The
 * click only reaches the state, so the banner hides on the next refresh.
 */
#include "gui/calendar/forgottencheckoutnotice.h"

#include "calendar/calendarpagestate.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ForgottenCheckOutNotice::ForgottenCheckOutNotice(CalendarPageState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_text(new WrappedLabel(this))
{
    setObjectName(QStringLiteral("forgottenCheckOutNotice"));
    setAttribute(Qt::WA_StyledBackground);
    const AppTheme &theme = AppTheme::current();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(10);
    layout->addWidget(new IconLabel(QStringLiteral("history"), theme.error, 22, this));
    m_text->setObjectName(QStringLiteral("forgottenCheckOutText"));
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text, 1);
    auto *dismiss = new QPushButton(QStringLiteral("Dismiss"), this);
    dismiss->setObjectName(QStringLiteral("forgottenCheckOutDismiss"));
    dismiss->setAccessibleName(QStringLiteral("Dismiss the notice of the missed check-out"));
    AppTheme::setRole(*dismiss, AppTheme::Role::Text);
    layout->addWidget(dismiss);
    // Dismissing changes only the state; the notice needs refresh to disappear.
    connect(dismiss, &QPushButton::clicked, &m_state, &CalendarPageState::dismissForgottenCheckOut);
    refresh();
}

void ForgottenCheckOutNotice::refresh()
{
    const std::optional<ForgottenCheckOut> forgotten = m_state.forgottenCheckOut();
    // With no value the text is cleared as well as hidden, so no old message lingers.
    m_text->setText(forgotten ? forgotten->text() : QString());
    setVisible(forgotten.has_value());
}
