#pragma once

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

// Colours with a fixed meaning in every message bar: the outcome of an operation.
namespace StatusColors {
constexpr QRgb success = 0xFF4CAF50;
constexpr QRgb partialSuccess = 0xFFFF9800;
constexpr QRgb partialError = 0xFFFFC107;
constexpr QRgb error = 0xFFF44336;
} // namespace StatusColors
