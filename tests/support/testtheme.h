#pragma once

#include "gui/theme/apptheme.h"

#include <QApplication>

// The theme of a GUI test: the standard palette, or the high-contrast one when the screenshots
// script asks for its pictures (VORLANE_SCREENSHOT_CONTRAST=high).
inline void applyTestTheme()
{
    const bool high = qEnvironmentVariable("VORLANE_SCREENSHOT_CONTRAST") == u"high";
    AppTheme::apply(*qApp, high ? AppTheme::Contrast::High : AppTheme::Contrast::Standard);
}
