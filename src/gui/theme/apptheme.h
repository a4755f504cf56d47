#pragma once

#include "core/statuscolors.h"

#include <QColor>

class QApplication;

// The one colour scheme of the app, generated from the seed colour (light mode only).
// Screens take their colours from here, never from literals of their own, except for
// the colours that carry a fixed meaning (status colours of message bars and days).
struct AppTheme
{
    static constexpr QRgb seed = 0xFF673AB7;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor secondaryContainer;
    QColor tertiary;
    QColor surface;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor surfaceContainer;
    QColor outline;
    QColor outlineVariant;
    QColor error;

    static const AppTheme &current();
    // Palette, fonts and the style sheet for the whole application.
    static void apply(QApplication &application);
};
