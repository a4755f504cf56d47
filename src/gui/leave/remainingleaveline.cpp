/*
 * Shows the remaining leave balance as an icon and a wrapped line of text, switching both to a
 * warning form when LeaveRules reports the balance exhausted.
 */
#include "gui/leave/remainingleaveline.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"
#include "leave/leaverules.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int iconSize = 18;
} // namespace

RemainingLeaveLine::RemainingLeaveLine(const QString &textName, QWidget *parent)
    : QWidget(parent), m_icon(new IconLabel(QString(), QColor(), iconSize, this)),
      m_text(new WrappedLabel(this))
{
    m_text->setObjectName(textName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    // Starts at zero so the icon and text are never blank; whether zero already warns is for
    // LeaveRules to say.
    setRemaining(0);
}

void RemainingLeaveLine::setRemaining(int days)
{
    // Stored so isWarning reports the same decision the icon and text show.
    m_warning = LeaveRules::isBalanceExhausted(days);
    const AppTheme &theme = AppTheme::current();
    m_icon->setIcon(m_warning ? QStringLiteral("warning_amber") : QStringLiteral("check_circle_outline"),
                    m_warning ? theme.warning : theme.balanceLeft);
    m_text->setText(LeaveRules::remainingText(days));
    AppTheme::setLook(*m_text, "warning", m_warning);
}
