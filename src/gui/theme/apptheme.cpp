#include "gui/theme/apptheme.h"

#include "gui/theme/tonalpalette.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace {
AppTheme generate()
{
    const TonalPalette primary = TonalPalette::fromSeed(QColor::fromRgba(AppTheme::seed));
    const TonalPalette accent = primary.withChroma(std::max(48.0, primary.chroma()));
    const TonalPalette secondary = primary.withChroma(16.0);
    const TonalPalette tertiary = primary.rotated(60.0).withChroma(24.0);
    const TonalPalette neutral = primary.withChroma(4.0);
    const TonalPalette neutralVariant = primary.withChroma(8.0);
    const TonalPalette errorPalette(25.0, 84.0);

    AppTheme theme;
    theme.primary = accent.tone(40);
    theme.onPrimary = accent.tone(100);
    theme.primaryContainer = accent.tone(90);
    theme.onPrimaryContainer = accent.tone(10);
    theme.secondary = secondary.tone(40);
    theme.secondaryContainer = secondary.tone(90);
    theme.tertiary = tertiary.tone(40);
    theme.surface = neutral.tone(98);
    theme.onSurface = neutral.tone(10);
    theme.onSurfaceVariant = neutralVariant.tone(30);
    theme.surfaceContainer = neutral.tone(94);
    theme.outline = neutralVariant.tone(50);
    theme.outlineVariant = neutralVariant.tone(80);
    theme.error = errorPalette.tone(40);
    return theme;
}
} // namespace

const AppTheme &AppTheme::current()
{
    static const AppTheme theme = generate();
    return theme;
}

void AppTheme::apply(QApplication &application)
{
    const AppTheme &theme = current();
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette;
    palette.setColor(QPalette::Window, theme.surface);
    palette.setColor(QPalette::WindowText, theme.onSurface);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, theme.surfaceContainer);
    palette.setColor(QPalette::Text, theme.onSurface);
    palette.setColor(QPalette::PlaceholderText, theme.onSurfaceVariant);
    palette.setColor(QPalette::Button, theme.surfaceContainer);
    palette.setColor(QPalette::ButtonText, theme.primary);
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, theme.onPrimary);
    palette.setColor(QPalette::Link, theme.primary);
    palette.setColor(QPalette::ToolTipBase, theme.onSurface);
    palette.setColor(QPalette::ToolTipText, theme.surface);
    application.setPalette(palette);

    QFont font = application.font();
    font.setPointSizeF(10.5);
    application.setFont(font);
}
