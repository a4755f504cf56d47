/*
 * Shows how many records wait for the server, an optional diagnostic line, and a "SYNC NOW" button
 * that gives way to a spinner while a sync runs. The widget only reads SyncStatusState and asks it
 * to start a sync. Every change signal runs redraw, which also hides the whole banner while the
 * count is zero.
 */
#include "gui/attendance/syncstatuswidget.h"

#include "attendance/syncstatusstate.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {} // namespace

SyncStatusWidget::SyncStatusWidget(SyncStatusState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_text(new QLabel(this)), m_diagnostic(new WrappedLabel(this)),
      m_syncNow(new QPushButton(this)), m_spinner(new CircularProgressIndicator(this, 18))
{
    setObjectName(QStringLiteral("syncBanner"));
    // Without this attribute a plain QWidget subclass does not paint a stylesheet background.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 12, 10);
    layout->setSpacing(12);
    auto *icon = new IconLabel(QStringLiteral("sync_problem"), AppTheme::current().syncIcon, 22, this);
    icon->setAccessibleName(QStringLiteral("Records waiting"));
    layout->addWidget(icon);
    m_text->setObjectName(QStringLiteral("syncBannerText"));
    m_diagnostic->setObjectName(QStringLiteral("syncBannerDiagnostic"));
    m_diagnostic->setTextFormat(Qt::PlainText); // may carry a host name or a server's words
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_text);
    texts->addWidget(m_diagnostic);
    // Stretch 1 lets the texts take the spare width, which keeps the button and the spinner at the
    // right edge.
    layout->addLayout(texts, 1);
    m_syncNow->setObjectName(QStringLiteral("syncNowButton"));
    m_syncNow->setText(QStringLiteral("SYNC NOW"));
    m_syncNow->setCursor(Qt::PointingHandCursor);
    m_syncNow->setFlat(true);
    layout->addWidget(m_syncNow);
    m_spinner->setObjectName(QStringLiteral("syncBannerSpinner"));
    m_spinner->setColor(AppTheme::current().late.warningText);
    layout->addWidget(m_spinner);

    connect(&m_state, &SyncStatusState::changed, this, &SyncStatusWidget::redraw);
    // The click goes straight to the state. Since the button is hidden during a sync, a second
    // sync cannot be started from here while one runs.
    connect(m_syncNow, &QPushButton::clicked, &m_state, &SyncStatusState::startSync);
    // Drawn once here so the first frame matches the state before any change signal arrives.
    redraw();
}

void SyncStatusWidget::redraw()
{
    const int count = m_state.pendingCount();
    // A hidden widget takes no space in the layout, so nothing is left of the banner while nothing
    // waits.
    setVisible(count > 0);
    m_text->setText(SyncStatusState::bannerText(count));
    m_diagnostic->setText(m_state.diagnosticLine());
    // An empty diagnostic hides its label instead of leaving a blank gap under the count.
    m_diagnostic->setVisible(!m_state.diagnosticLine().isEmpty());
    m_syncNow->setVisible(!m_state.isSyncing());
    m_spinner->setVisible(m_state.isSyncing());
}
