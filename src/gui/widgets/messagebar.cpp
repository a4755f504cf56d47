/*
 * Shows one message at a time as a rounded bar along the bottom of its window and queues the rest.
 * showMessage either displays a message at once or appends it to m_waiting; display() sets the
 * colour, icon and text, places and raises the bar and starts a single-shot timer. Its timeout,
 * like a left click on the bar, calls showNext(), which shows the next queued message or hides the
 * bar. An event filter on the window keeps the bar placed on resizes, and an accessibility factory
 * makes the bar a status bar named by its message.
 */
#include "gui/widgets/messagebar.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/floatinglayer.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int margin = 16;
constexpr int radius = 10;

// A status bar whose name is the message shown.
class MessageBarAccessible final : public QAccessibleWidget
{
public:
    explicit MessageBarAccessible(MessageBar *bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

    QString text(QAccessible::Text kind) const override
    {
        // The name is the message, empty while the bar is hidden; every other text comes from the
        // base class.
        return kind == QAccessible::Name ? static_cast<MessageBar *>(widget())->text()
                                         : QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *messageBarAccessible(const QString &, QObject *object)
{
    auto *bar = qobject_cast<MessageBar *>(object);
    // Null for any other object, so the factory answers for message bars only.
    return bar ? new MessageBarAccessible(bar) : nullptr;
}
} // namespace

MessageBar::MessageBar(QWidget *window)
    : QWidget(window), m_icon(new IconLabel(QString(), AppTheme::current().onFill, 20, this)),
      m_label(new WrappedLabel(this)), m_hideTimer(new QTimer(this))
{
    // A static initialised once per process, so the factory is installed once however many bars
    // are built.
    static const bool installed = [] {
        QAccessible::installFactory(messageBarAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("messageBar"));
    m_icon->setObjectName(QStringLiteral("messageBarIcon"));
    m_icon->hide();
    m_label->setObjectName(QStringLiteral("messageBarText"));
    // Messages carry the server's own words: never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin, 12, margin, 12);
    layout->setSpacing(12);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_label, 1);
    // Single shot: each message restarts it with its own time.
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &MessageBar::showNext);
    // Marked floating, so FloatingLayer::raiseAbove keeps it above later dialogs and overlays.
    FloatingLayer::add(this);
    window->installEventFilter(this);
    // Hidden until the first message.
    hide();
}

void MessageBar::showMessage(const QString &text, const QColor &background, int durationMs,
                             const QString &icon)
{
    const Message message{text, background, durationMs, icon};
    if (!m_showing) {
        display(message);
        return;
    }
    // The newest message: the last queued one, or the one shown when the queue is empty.
    const QString &last = m_waiting.isEmpty() ? m_label->text() : m_waiting.last().text;
    // A new text is queued; a repeat of the last queued one is dropped, and a repeat of the shown
    // one with nothing queued restarts its timer.
    if (text != last) {
        m_waiting.append(message);
    } else if (m_waiting.isEmpty()) {
        // Asked again while it is up: it stays its whole time from now.
        m_durationMs = durationMs;
        m_hideTimer->start(shownForMs(durationMs));
    }
}

int MessageBar::shownForMs(int durationMs) const
{
    // m_timeCap, when set, bounds every message's time: 3000 ms capped at 1000 ms shows for 1000
    // ms.
    return m_timeCap ? std::min(durationMs, static_cast<int>(m_timeCap->count())) : durationMs;
}

QString MessageBar::text() const
{
    return m_showing ? m_label->text() : QString();
}

void MessageBar::showNext()
{
    // On timeout or click, the first queued message goes up at once with its own time.
    if (!m_waiting.isEmpty()) {
        display(m_waiting.takeFirst());
        return;
    }
    m_hideTimer->stop();
    m_showing = false;
    hide();
}

void MessageBar::display(const Message &message)
{
    m_showing = true;
    m_background = message.background;
    m_durationMs = message.durationMs;
    // Dark text on the light amber, white on the rest.
    const bool light = message.background.lightnessF() > 0.6;
    const AppTheme &theme = AppTheme::current();
    AppTheme::setLook(*m_label, "light", light);
    m_icon->setIcon(message.icon, theme.onFill);
    m_icon->setVisible(!message.icon.isEmpty());
    m_label->setText(message.text);
    // Placed before it shows, so the first frame has its size and position.
    place();
    show();
    // Raised above its siblings, since a sibling stacked later would cover it.
    raise();
    update();
    // Restarts the timer if it is already running from the message before.
    m_hideTimer->start(shownForMs(message.durationMs));
    // A screen reader reads the new message out, as it would a status bar's new text.
    if (QAccessible::isActive()) {
        // NameChanged on the bar, whose accessible name is now the new text.
        QAccessibleEvent announcement(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&announcement);
    }
}

void MessageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(rect(), radius, radius);
}

void MessageBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the bar counts, so dragging off before letting go keeps the message.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showNext();
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden bar is placed when it shows: measuring its text earlier would load fonts early.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_showing)
        place();
    return QWidget::eventFilter(watched, event);
}

void MessageBar::place()
{
    const QWidget *host = parentWidget();
    const int width = host->width() - 2 * margin;
    // A layout without height-for-width answers -1, so its hint's height is used instead.
    const int height =
        layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : layout()->sizeHint().height();
    // Example: in an 800 × 600 window with a height of 48, the bar sits at x 16 and y 536, 768
    // pixels wide.
    setGeometry(margin, host->height() - height - margin, width, height);
}
