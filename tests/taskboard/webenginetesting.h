#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Shared by the task board tests, which run the real embedded browser on a virtual display.
namespace WebEngineTesting {

inline constexpr int loadLimitMs = 30000;

// What the display shows of widget. The browser draws itself straight into the window, so a
// widget's own grab() leaves the page out.
inline QPixmap shownOnScreen(const QWidget &widget)
{
    const QPoint topLeft = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()->grabWindow(widget.window()->winId(), topLeft.x(), topLeft.y(), widget.width(),
                                       widget.height());
}

// True when the picture shows the reference server's task board page: its greeting box
// (#f3e8ff) takes a good part of it.
inline bool showsTaskBoardPage(const QPixmap &picture)
{
    const QImage image = picture.toImage();
    int greeting = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xF3E8FF)
                ++greeting;
        }
    }
    return greeting > 2000;
}

// Runs a test object made from a data folder. Chromium is kept to the reference server: no
// background requests, no proxy, and no host name but 127.0.0.1 resolves. The per-user data
// folder is one of the test's own ("home"), so nothing reaches the real one and a test can see
// what was written there. The folder goes only after the application: profiles write into it
// until the web engine stops with it.
template <typename Test> int run(int argc, char *argv[])
{
    const QTemporaryDir dataRoot;
    qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(dataRoot.path()).filePath(QStringLiteral("home"))));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-background-networking --disable-component-update --disable-domain-reliability "
            "--disable-sync --no-pings --no-proxy-server --disable-breakpad "
            "--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"");
    QApplication application(argc, argv);
    Test test(dataRoot.path());
    return QTest::qExec(&test, argc, argv);
}

} // namespace WebEngineTesting
