/*
 * Shows a passing notice banner along the bottom of the top-level window, with an icon and a
 * wrapped message. The live banner is found by its fixed object name: showNotification removes the
 * current one before making a new one, and removeNotification looks it up among the window's
 * direct children. Each banner owns its single-shot timer and places itself again whenever the
 * window is resized. Removal hides it, clears its name at once so no later lookup finds it, and
 * deletes it later.
 */
#include "gui/leave/notificationoverlay.h"

#include "gui/theme/apptheme.h"
#include "gui/widgets/floatinglayer.h"
#include "gui/widgets/materialicons.h"
#include "gui/widgets/wrappedlabel.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {
// The name by which currentBanner finds the live banner; remove takes it from a dying one.
const QString bannerName = QStringLiteral("notificationBanner");
// The gap in pixels between the banner and the window's left, right and bottom edges; radius
// rounds its corners.
constexpr int edge = 20;
constexpr qreal radius = 10;

class NoticeBanner : public QWidget
{
public:
    NoticeBanner(const QString &message, std::chrono::milliseconds duration, QWidget *window)
        : QWidget(window)
    {
        setObjectName(bannerName);
        // Clicks pass through the banner to whatever lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        FloatingLayer::add(this);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(12);
        auto *icon =
            new IconLabel(QStringLiteral("sentiment_dissatisfied"), AppTheme::current().onFill, 24, this);
        icon->setAccessibleName(QStringLiteral("Notice"));
        layout->addWidget(icon, 0, Qt::AlignTop);
        auto *text = new WrappedLabel(this);
        text->setObjectName(QStringLiteral("notificationText"));
        text->setTextFormat(Qt::PlainText);
        text->setText(message);
        layout->addWidget(text, 1);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(20);
        shadow->setOffset(0, 5);
        shadow->setColor(AppTheme::withAlpha(AppTheme::current().shadow, 90));
        setGraphicsEffect(shadow);
        // Watching the window's resizes lets place keep the banner as wide as the window less both
        // edges.
        window->installEventFilter(this);

        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("notificationTimer"));
        timer->setSingleShot(true);
        // The timer goes with its banner, so a replaced banner's time cannot cut the next one short.
        connect(timer, &QTimer::timeout, this, [this] { remove(this); });
        timer->start(duration);
        // place runs after the layout is filled, since the height comes from heightForWidth.
        place();
        show();
        raise();
    }

    // Static so removeNotification can remove a banner it knows only as a QWidget. The name is
    // cleared before deleteLater because the widget lives on until the event loop runs, and a
    // showNotification in between would otherwise find it again.
    static void remove(QWidget *banner)
    {
        banner->hide();
        banner->setObjectName(QString());
        banner->deleteLater();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::current().severity(Severity::PartialSuccess));
        painter.drawRoundedRect(rect(), radius, radius);
    }

    // Only resizes of the parent window move the banner; every event is still passed on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QWidget::eventFilter(watched, event);
    }

private:
    // For an 800-pixel-wide window the banner is 760 wide, as high as its layout needs at that
    // width, and its bottom sits 20 pixels above the window's bottom.
    void place()
    {
        const QWidget *window = parentWidget();
        const int width = window->width() - 2 * edge;
        const int height = layout()->heightForWidth(width);
        setGeometry(edge, window->height() - height - edge, width, height);
    }
};

QWidget *currentBanner(QWidget *context)
{
    // Searches only the top-level window's direct children, which is where each banner is created.
    return context->window()->findChild<QWidget *>(bannerName, Qt::FindDirectChildrenOnly);
}
} // namespace

namespace NotificationOverlay {

// context can be any widget in the window; the banner goes on its top-level window, which owns it
// as parent.
void showNotification(QWidget *context, const QString &message, std::chrono::milliseconds duration)
{
    removeNotification(context);
    new NoticeBanner(message, duration, context->window());
}

void removeNotification(QWidget *context)
{
    if (QWidget *banner = currentBanner(context))
        NoticeBanner::remove(banner);
}

} // namespace NotificationOverlay
