#pragma once

#include <QWidget>

struct AppServices;
class Navigator;

// The application's window: title, theme and the navigator, opened on the start-up screen,
// centred on its screen at a size that fits the screen's free area. Says at once what the
// configuration lacks.
class MyApp : public QWidget
{
    Q_OBJECT

public:
    // Small enough for a 1400x900 screen at 200 % and for the calendar's narrow layout.
    static constexpr QSize smallestSize{360, 360};

    explicit MyApp(AppServices &services, QWidget *parent = nullptr);
    // The first size on a screen with this much room (in device-independent pixels).
    static QSize firstSize(const QSize &available);
    Navigator &navigator() const { return *m_navigator; }

private:
    Navigator *m_navigator;
};
