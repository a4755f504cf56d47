#pragma once

#include "core/statuscolors.h"

#include <QColor>

class QApplication;
class QWidget;

// The one colour scheme of the app, generated from the seed colour (light mode only).
// Screens take their colours from here, never from literals of their own, except for
// the colours that carry a fixed meaning (status colours of message bars and days).
struct AppTheme
{
    static constexpr QRgb seed = 0xFF673AB7;
    // Room above a text field's border for the upper half of its floating label.
    static constexpr int fieldLabelRoom = 8;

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
    // The focus ring: on light surfaces, and on a coloured fill (where the primary would vanish).
    QColor focusRing;
    QColor focusRingOnFill;
    // A figure that calls for care (no leave left), and the check of one that is fine.
    QColor warning;
    QColor balanceLeft;
    // A done action said in words ("copied"), and the quieter words beside a value.
    QColor confirmation;
    QColor secondaryText;

    // How a button looks; each look carries a focus ring that follows its corners.
    enum class Role {
        Filled,  // the screen's main action: white on the primary colour
        Text,    // a secondary action: primary-coloured text
        Success, // a rounded answer button, white on green
        Error,   // a rounded answer button, white on red
        Icon,    // an icon-only button
        Tonal,   // a chip: primary text on the primary colour at 10 %, rounded ends
    };
    // Set before the widget is first shown.
    static void setRole(QWidget &widget, Role role);
    // The focus ring of a button that keeps a look of its own (a colour no role has): rules to
    // add to its style sheet. Its border is always there, transparent until it has the focus,
    // so the ring takes no room of its own.
    static QString focusRingRules(const QString &selector, const QColor &ring, int width);

    static const AppTheme &current();
    // Palette, fonts and the style sheet for the whole application.
    static void apply(QApplication &application);
    // The application's style sheet: the looks of the roles and of the text fields.
    static QString styleSheet();
};
