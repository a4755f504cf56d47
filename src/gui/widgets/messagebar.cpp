#include "gui/widgets/messagebar.h"

#include "gui/widgets/materialicons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int margin = 16;
constexpr int radius = 6;
} // namespace

MessageBar::MessageBar(QWidget *parent)
    : QWidget(parent), m_icon(new IconLabel(QString(), Qt::white, 20, this)), m_label(new QLabel(this)),
      m_hideTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("messageBar"));
    m_icon->setObjectName(QStringLiteral("messageBarIcon"));
    m_icon->hide();
    m_label->setObjectName(QStringLiteral("messageBarText"));
    // Messages carry the server's own words: never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin, 12, margin, 12);
    layout->setSpacing(12);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_label, 1);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, [this] {
        hide();
        emit heightTaken(0);
    });
    parent->installEventFilter(this);
    hide();
}

void MessageBar::showMessage(const QString &text, const QColor &background, int durationMs,
                             const QString &icon)
{
    m_background = background;
    // Dark text on the light amber, white on the rest.
    const bool light = background.lightnessF() > 0.6;
    m_label->setStyleSheet(light ? QStringLiteral("color: #212121;") : QStringLiteral("color: white;"));
    m_icon->setIcon(icon, Qt::white);
    m_icon->setVisible(!icon.isEmpty());
    m_label->setText(text);
    place();
    show();
    raise();
    m_hideTimer->start(durationMs);
    emit heightTaken(height() + 2 * margin);
}

QString MessageBar::text() const
{
    return isVisible() ? m_label->text() : QString();
}

int MessageBar::durationMs() const
{
    return m_hideTimer->interval();
}

void MessageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(rect(), radius, radius);
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
        if (isVisible())
            emit heightTaken(height() + 2 * margin);
    }
    return QWidget::eventFilter(watched, event);
}

void MessageBar::place()
{
    const QWidget *host = parentWidget();
    const int width = host->width() - 2 * margin;
    const int height =
        layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : layout()->sizeHint().height();
    setGeometry(margin, host->height() - height - margin, width, height);
}
