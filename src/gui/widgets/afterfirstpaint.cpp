/*
 * Runs work after a screen's first real paint. A FirstPaintWatch, parented to the screen, filters
 * paint events on the screen and on the children it has at construction. One event-loop pass after
 * the first paint that `counts` accepts, it runs the work and deletes itself. If the window is
 * hidden or minimized on the first pass, it finishes then instead.
 */
#include "gui/widgets/afterfirstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget &screen, std::function<void()> work, std::function<bool()> counts)
        : QObject(&screen), m_screen(screen), m_work(std::move(work)), m_counts(std::move(counts))
    {
        screen.installEventFilter(this);
        // Only children that exist now are filtered; widgets added later are not watched.
        for (QWidget *child : screen.findChildren<QWidget *>())
            child->installEventFilter(this);
        // Once the screen has been placed in its window.
        QTimer::singleShot(0, this, [this] {
            const QWidget *window = m_screen.window();
            if (!m_painted && (!window->isVisible() || window->isMinimized()))
                finish();
        });
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && (!m_counts || m_counts())) {
            m_painted = true;
            // The frame reaches the screen once this paint is over.
            QTimer::singleShot(0, this, &FirstPaintWatch::finish);
        }
        // Returning false passes every event on to its widget unchanged.
        return false;
    }

private:
    void finish()
    {
        // Moving the work out leaves m_work empty, so a second call to finish runs nothing.
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        if (work)
            work();
    }

    QWidget &m_screen;
    std::function<void()> m_work;
    std::function<bool()> m_counts;
    bool m_painted = false;
};
} // namespace

void AfterFirstPaint::run(QWidget &screen, std::function<void()> work, std::function<bool()> counts)
{
    new FirstPaintWatch(screen, std::move(work), std::move(counts));
}
