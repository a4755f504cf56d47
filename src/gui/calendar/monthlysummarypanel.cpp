/*
 * Card that shows the month summary in one of three forms. Each refresh deletes every widget in
 * its layout and builds a MonthlySummary from the page state's month, its loading flag, the
 * summary data and today's date. It then adds a heading followed by a spinner, a message, or one
 * counter row per counter and a footer with the total. Call refresh whenever any of these inputs
 * change, because nothing here updates on its own.
 */
#include "gui/calendar/monthlysummarypanel.h"

#include "calendar/calendarpagestate.h"
#include "calendar/monthlysummary.h"
#include "core/clock.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/circularprogressindicator.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
QWidget *counterRow(const MonthlySummary::Row &row, QWidget *parent)
{
    // The icon colour depends on the counter kind; the badge and the bar take the rest of their
    // look from the "counter" style property.
    const QColor colour = AppTheme::current().counter(row.counter);
    auto *box = new QWidget(parent);
    // Reads like "Label: 3 days", so a screen reader gets label and value together.
    box->setAccessibleName(row.label + u": " + QString::number(row.value) + u" days");
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    auto *badge = new QLabel(box);
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setObjectName(QStringLiteral("counterBadge"));
    AppTheme::setLook(*badge, "counter", static_cast<int>(row.counter));
    badge->setPixmap(MaterialIcons::pixmap(row.icon, colour, 14));
    line->addWidget(badge);
    line->addWidget(new QLabel(row.label, box), 1);
    auto *value = new QLabel(QString::number(row.value) + u" days", box);
    value->setObjectName(QStringLiteral("counterValue"));
    line->addWidget(value);
    layout->addLayout(line);
    auto *bar = new QProgressBar(box);
    // A 0–1000 range shows the fraction in thousandths: a fill of 0.25 becomes 250.
    bar->setRange(0, 1000);
    bar->setValue(qRound(row.fill * 1000));
    bar->setTextVisible(false);
    // A 3-pixel bar with no text serves as a thin fill line under the row.
    bar->setFixedHeight(3);
    bar->setObjectName(QStringLiteral("counterBar"));
    AppTheme::setLook(*bar, "counter", static_cast<int>(row.counter));
    layout->addWidget(bar);
    return box;
}
} // namespace

MonthlySummaryPanel::MonthlySummaryPanel(CalendarPageState &state, QWidget *parent)
    : Card(QStringLiteral("monthlySummary"), parent), m_state(state), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(14, 14, 14, 14);
    m_layout->setSpacing(6);
    refresh();
}

void MonthlySummaryPanel::refresh()
{
    // Every item is taken out; the heading, spinner, message, rows and footer are all widgets and
    // are deleted with their items.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Which form is shown is decided by MonthlySummary::of, not by this widget.
    const MonthlySummary summary =
        MonthlySummary::of(m_state.currentMonth(), m_state.isSummaryLoading(), m_state.monthlySummary(),
                           Clock::currentDateTime().date());
    auto *heading = new QLabel(summary.heading, this);
    heading->setObjectName(QStringLiteral("summaryHeading"));
    m_layout->addWidget(heading);
    switch (summary.form) {
    case MonthlySummary::Form::Loading:
        // The 28-pixel spinner is centred horizontally under the heading.
        m_layout->addWidget(new CircularProgressIndicator(this, 28), 0, Qt::AlignHCenter);
        break;
    case MonthlySummary::Form::Message: {
        auto *message = new WrappedLabel(summary.message, this);
        message->setObjectName(QStringLiteral("summaryMessage"));
        message->setAlignment(Qt::AlignCenter);
        // The "warning" style property switches the message's look on summary.warning.
        AppTheme::setLook(*message, "warning", summary.warning);
        m_layout->addWidget(message);
        break;
    }
    case MonthlySummary::Form::Counters: {
        for (const MonthlySummary::Row &row : summary.rows)
            m_layout->addWidget(counterRow(row, this));
        // The total footer appears only in the counters form.
        auto *footer = new QLabel(u"Total Working Days: " + QString::number(summary.totalWorkingDays), this);
        footer->setObjectName(QStringLiteral("summaryFooter"));
        m_layout->addWidget(footer);
        break;
    }
    }
}
