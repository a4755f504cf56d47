#pragma once

#include <QWidget>

struct AppServices;
class Navigator;

// The application's window: title, theme and the navigator, opened on the start-up screen.
class MyApp : public QWidget
{
    Q_OBJECT

public:
    explicit MyApp(AppServices &services, QWidget *parent = nullptr);
    Navigator &navigator() const { return *m_navigator; }

private:
    Navigator *m_navigator;
};
