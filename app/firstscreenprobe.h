#pragma once

#include <QObject>
#include <QWidget>

class Navigator;

// For benchmarks and smoke tests: once the first real screen has been painted as it is used
// (no progress indicator standing in for its content), prints "first screen painted: {name}",
// optionally saves the window as a PNG, and quits. A window
// started out of sight (hidden in the tray, minimized) says so when the screen opens:
// "first screen opened out of sight: {name} (window hidden|minimized)".
class FirstScreenProbe : public QObject
{
    Q_OBJECT

public:
    FirstScreenProbe(Navigator &navigator, QWidget &window, QString pngPath);

private:
    void finish(QWidget *screen);

    QWidget &m_window;
    QString m_pngPath;
};
