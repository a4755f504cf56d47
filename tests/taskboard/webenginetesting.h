#pragma once

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Shared by the task board tests, which run the real embedded browser on a virtual display.
namespace WebEngineTesting {

inline constexpr int loadLimitMs = 30000;

// True once the browser view inside widget has drawn more than a plain background there.
inline bool hasPainted(QWidget &widget, const QWidget &view)
{
    const QImage image = widget.grab(QRect(view.mapTo(&widget, QPoint(0, 0)), view.size())).toImage();
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

// Runs a test object made from a data folder. Chromium is kept to the reference server: no
// background requests, no proxy, and no host name but 127.0.0.1 resolves. The folder goes only
// after the application: profiles write into it until the web engine stops with it.
template <typename Test> int run(int argc, char *argv[])
{
    const QTemporaryDir dataRoot;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-background-networking --disable-component-update --disable-domain-reliability "
            "--disable-sync --no-pings --no-proxy-server --disable-breakpad "
            "--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"");
    QApplication application(argc, argv);
    Test test(dataRoot.path());
    return QTest::qExec(&test, argc, argv);
}

} // namespace WebEngineTesting
