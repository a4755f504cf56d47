#include "gui/calendar/timeoutdialog.h"

#include "calendar/timeoutcountdown.h"
#include "gui/theme/apptheme.h"
#include "gui/widgets/materialicons.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *text(const QString &content, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(content, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}
} // namespace

TimeOutDialog::TimeOutDialog(const TimeOutDialogTexts &texts, int remainingSeconds,
                             std::chrono::milliseconds tick, QWidget *window)
    : CardOverlay(window, AppTheme::current().scrim, true),
      m_countdown(new TimeOutCountdown(remainingSeconds, tick, this)), m_bar(new QProgressBar(card()))
{
    setObjectName(QStringLiteral("timeOutDialog"));
    const QString primary = AppTheme::current().primary.name();
    card()->setMaximumWidth(380);
    card()->setStyleSheet(QStringLiteral("#overlayCard { background: %1; border-radius: 20px; }")
                              .arg(AppTheme::css(AppTheme::current().card)));
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(new IconLabel(QStringLiteral("timer"), AppTheme::current().primary, 50, card()), 0,
                      Qt::AlignHCenter);
    QLabel *title = text(
        texts.title, QStringLiteral("font-size: 20px; font-weight: bold; color: %1;").arg(primary), card());
    title->setObjectName(QStringLiteral("timeOutTitle"));
    layout->addWidget(title);
    m_remaining = text(QString(), QStringLiteral("font-size: 18px; font-weight: bold;"), card());
    m_remaining->setObjectName(QStringLiteral("timeOutCountdown"));
    layout->addWidget(m_remaining);
    layout->addWidget(text(QStringLiteral("before timing out"), QStringLiteral("font-size: 16px;"), card()));
    layout->addWidget(text(texts.message,
                           QStringLiteral("font-size: 14px; font-style: italic; color: %1;")
                               .arg(AppTheme::css(AppTheme::current().secondaryText)),
                           card()));
    m_bar->setObjectName(QStringLiteral("timeOutProgress"));
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %2; border: none; border-radius: 3px; }"
                                        "QProgressBar::chunk { background: %1; border-radius: 3px; }")
                             .arg(primary, AppTheme::css(AppTheme::current().track)));
    layout->addWidget(m_bar);
    auto *button = new QPushButton(texts.button, card());
    button->setObjectName(QStringLiteral("timeOutButton"));
    QColor tint = AppTheme::current().primary;
    tint.setAlpha(qRound(255 * 0.10));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 15px;"
                       " padding: 8px 18px; font-weight: bold; }")
            .arg(tint.name(QColor::HexArgb), primary));
    layout->addWidget(button, 0, Qt::AlignHCenter);

    connect(button, &QPushButton::clicked, this, &TimeOutDialog::closeDialog);
    connect(this, &CardOverlay::dismissed, this, &TimeOutDialog::closeDialog);
    connect(m_countdown, &TimeOutCountdown::ticked, this, &TimeOutDialog::redraw);
    connect(m_countdown, &TimeOutCountdown::finished, this, [this] {
        closeDialog();
        emit finished();
    });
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
