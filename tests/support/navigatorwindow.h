#pragma once

#include "gui/navigation/navigator.h"
#include "gui/widgets/scrollareaaccessible.h"
#include "screenroutes.h"

#include <QSize>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// The app's window as a GUI test builds it: a new top-level widget of the given size, filled by a
// Navigator over the test's services (with the app's routes), shown, with the accessibility the app installs.
// Wait for it with QTest::qWaitForWindowExposed.
inline Navigator *showNavigatorWindow(std::unique_ptr<QWidget> &window, AppServices &services, QSize size)
{
    ScrollAreaAccessible::install();
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(services, window.get());
    ScreenRoutes::install(*navigator, services);
    layout->addWidget(navigator);
    window->show();
    return navigator;
}
