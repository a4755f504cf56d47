// The yardstick for start-up: a bare Qt Widgets window of the app's size with one label,
// which prints the same marker as the app once painted and quits.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        // The app's first size: its preferred size within the screen's free area.
        resize(QSize(1100, 760).boundedTo(screen()->availableGeometry().size() - QSize(24, 64)));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Bare window"), this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        QTimer::singleShot(0, this, [] {
            std::puts("first screen painted: bareWindow");
            std::fflush(stdout);
            QApplication::quit();
        });
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BareWindow window;
    window.show();
    return application.exec();
}
