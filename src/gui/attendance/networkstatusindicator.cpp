/*
 * Draws a rounded, tinted pill that shows the network state from NetworkStatusState: an icon or a
 * spinner, then a short text. Every change signal from the state runs redraw. redraw recolours the
 * parts by severity, updates the text, tooltip and accessible names, and stores the colour that
 * paintEvent then uses for the pill's fill and border.
 */
#include "gui/attendance/networkstatusindicator.h"

#include "attendance/networkstatusstate.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int iconSize = 16;
constexpr qreal radius = 12;
} // namespace

NetworkStatusIndicator::NetworkStatusIndicator(NetworkStatusState &state, QWidget *parent)
    : QWidget(parent), m_state(state),
      m_icon(new IconLabel(QStringLiteral("wifi_off"), AppTheme::current().outline, iconSize, this)),
      m_spinner(new CircularProgressIndicator(this, iconSize)), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("networkPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 12, 4);
    layout->setSpacing(4);
    layout->addWidget(m_icon);
    m_spinner->setObjectName(QStringLiteral("networkPillSpinner"));
    layout->addWidget(m_spinner);
    m_text->setObjectName(QStringLiteral("networkPillText"));
    layout->addWidget(m_text);
    connect(&m_state, &NetworkStatusState::changed, this, &NetworkStatusIndicator::redraw);
    redraw();
}

void NetworkStatusIndicator::redraw()
{
    const NetworkStatusState::Display display = m_state.display();
    m_color = AppTheme::current().severity(display.severity);
    m_icon->setIcon(display.icon, m_color);
    // The icon and the spinner swap places, and exactly one of them is visible, depending on
    // whether a check is running.
    m_icon->setVisible(!m_state.isChecking());
    m_spinner->setColor(m_color);
    m_spinner->setVisible(m_state.isChecking());
    m_text->setText(display.text);
    // Hands the severity to the theme as a look on the text label, so its styling follows the
    // state too.
    AppTheme::setLook(*m_text, "severity", static_cast<int>(display.severity));
    setAccessibleName(u"Network: " + display.text);
    setToolTip(display.tooltip);
    setAccessibleDescription(display.tooltip);
    // The fill drawn in paintEvent depends on m_color, and the child widgets' updates would not
    // repaint it, so the pill asks for a repaint itself.
    update();
}

void NetworkStatusIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    // The fill is the severity colour at alpha 26 (about 10%) and the border the same colour at
    // alpha 128 (about 50%).
    fill.setAlpha(qRound(255 * 0.10));
    QColor outline = m_color;
    outline.setAlpha(qRound(255 * 0.50));
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    // The rectangle is inset by half a pixel so the one-pixel pen falls on whole pixels and its
    // outer half is not clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
