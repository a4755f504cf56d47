/*
 * Overlay card that shows a TimeOutCountdown as text and as a progress bar. The dialog owns the
 * countdown, whose ticks drive redraw; when the countdown finishes, the dialog closes and then
 * emits finished. The button and a dismissal of the overlay both go through closeDialog, which
 * stops the countdown before closing. Only the countdown running out emits finished.
 */
#include "gui/calendar/timeoutdialog.h"

#include "calendar/timeoutcountdown.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/namedlabels.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TimeOutDialog::TimeOutDialog(const TimeOutDialogTexts &texts, int remainingSeconds,
                             std::chrono::milliseconds tick, QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, true),
      m_countdown(new TimeOutCountdown(remainingSeconds, tick, this)), m_bar(new QProgressBar(card()))
{
    setObjectName(QStringLiteral("timeOutDialog"));
    card()->setMaximumWidth(380);
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(new IconLabel(QStringLiteral("timer"), AppTheme::current().primary, 50, card()), 0,
                      Qt::AlignHCenter);
    layout->addWidget(NamedLabels::centred(texts.title, QStringLiteral("timeOutTitle"), card()));
    // Left empty here; redraw fills it before the dialog shows.
    m_remaining = NamedLabels::centred(QString(), QStringLiteral("timeOutCountdown"), card());
    layout->addWidget(m_remaining);
    layout->addWidget(
        NamedLabels::centred(QStringLiteral("before timing out"), QStringLiteral("timeOutBefore"), card()));
    layout->addWidget(NamedLabels::centred(texts.message, QStringLiteral("timeOutMessage"), card()));
    m_bar->setObjectName(QStringLiteral("timeOutProgress"));
    // A 0–1000 scale: a progress of 0.4 becomes 400.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    layout->addWidget(m_bar);
    auto *button = new QPushButton(texts.button, card());
    button->setObjectName(QStringLiteral("timeOutButton"));
    layout->addWidget(button, 0, Qt::AlignHCenter);

    connect(button, &QPushButton::clicked, this, &TimeOutDialog::closeDialog);
    connect(this, &CardOverlay::dismissed, this, &TimeOutDialog::closeDialog);
    connect(m_countdown, &TimeOutCountdown::ticked, this, &TimeOutDialog::redraw);
    connect(m_countdown, &TimeOutCountdown::finished, this, [this] {
        // The dialog closes first, then finished is emitted.
        closeDialog();
        emit finished();
    });
    // Shows the starting values before the first tick arrives.
    redraw();
    m_countdown->start();
}

void TimeOutDialog::redraw()
{
    m_remaining->setText(m_countdown->text());
    m_bar->setValue(qRound(m_countdown->progress() * 1000));
}

void TimeOutDialog::closeDialog()
{
    m_countdown->stop();
    close();
}
