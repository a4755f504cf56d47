/*
 * Qt Test suite for AfterFirstPaint::run, which takes a screen widget, a callback, and optionally
 * a check that says whether a paint counts. The Window fixture covers the screen with an opaque
 * label, so paints reach only the label, never the screen. The tests show the callback runs once
 * after a paint inside the screen and not on later paints. A paint the check refuses does not
 * count. The callback runs without any paint when the window is hidden or minimized, and never if
 * the screen is deleted first.
 */
#include "gui/widgets/afterfirstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    // The filter is installed on construction and watches only the given widget.
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        // The comparison adds 1 for each Paint event. Returning false lets the paint go on as
        // usual.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Several passes let work posted during one pass run in the next.
void runPendingWork()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}
} // namespace

// Work a screen puts off until its first frame has been painted.
class AfterFirstPaintTest : public QObject
{
    Q_OBJECT

    // A window holding a screen all covered by an opaque child, as the lock screen is: the
    // screen itself gets no paint.
    struct Window
    {
        // The window owns the screen and the cover as Qt children. Declaration order makes window
        // exist before screen uses window.get().
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        QPointer<QWidget> screen = new QWidget(window.get());
        QPointer<QLabel> cover = new QLabel(u"content"_s, screen);

        Window()
        {
            window->resize(300, 200);
            (new QVBoxLayout(window.get()))->addWidget(screen);
            auto *layout = new QVBoxLayout(screen);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(cover);
            // Filling its background makes the label opaque over the whole screen, so the screen
            // itself is not painted.
            cover->setAutoFillBackground(true);
        }
    };

private slots:
    void runsOnceAfterTheFirstPaintWithinTheScreen()
    {
        Window w;
        PaintCounter coverPaints(*w.cover);
        int runs = 0;
        // -1 shows whether the callback ever ran.
        int paintsBeforeRun = -1;
        AfterFirstPaint::run(*w.screen, [&] {
            ++runs;
            paintsBeforeRun = coverPaints.paints;
        });
        w.window->show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBeforeRun > 0);
        const int paints = coverPaints.paints;
        // A later repaint of the cover must not run the callback again.
        w.cover->update();
        QTRY_VERIFY(coverPaints.paints > paints);
        runPendingWork();
        QCOMPARE(runs, 1);
    }

    void aPaintThatDoesNotCountIsNotTheFirst()
    {
        Window w;
        bool ready = false;
        int asked = 0;
        int runs = 0;
        AfterFirstPaint::run(
            *w.screen, [&] { ++runs; }, [&] { return ++asked, ready; });
        w.window->show();
        // The check was asked at a paint that it refused, so nothing has run yet.
        QTRY_VERIFY(asked > 0);
        runPendingWork();
        QCOMPARE(runs, 0);
        ready = true;
        w.cover->update();
        QTRY_COMPARE(runs, 1);
    }

    void outOfSightItRunsWithoutAPaint_data()
    {
        QTest::addColumn<bool>("minimized");
        // This row never shows the window at all.
        QTest::newRow("hidden window") << false;
        QTest::newRow("minimized window") << true;
    }
    void outOfSightItRunsWithoutAPaint()
    {
        QFETCH(bool, minimized);
        Window w;
        if (minimized)
            w.window->showMinimized();
        int runs = 0;
        AfterFirstPaint::run(*w.screen, [&] { ++runs; });
        QTRY_COMPARE(runs, 1);
    }

    void aScreenGoneBeforeItsPaintRunsNothing()
    {
        Window w;
        w.window->show();
        // The window must be exposed first, so the new screen joins a window that is already on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        auto *screen = new QWidget(w.window.get());
        int runs = 0;
        AfterFirstPaint::run(*screen, [&] { ++runs; });
        // Deleted before any event processing, so its first paint never happens.
        delete screen;
        runPendingWork();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(AfterFirstPaintTest)
#include "tst_afterfirstpaint.moc"
