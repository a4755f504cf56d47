#include "gui/theme/apptheme.h"

#include "gui/theme/tonalpalette.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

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
    theme.focusRing = theme.primary;
    theme.focusRingOnFill = theme.onPrimaryContainer;
    theme.warning = QColor(0xE6, 0x51, 0x00);
    theme.balanceLeft = QColor(0x43, 0xA0, 0x47);
    theme.confirmation = QColor(0x2E, 0x7D, 0x32);
    theme.secondaryText = QColor(0x61, 0x61, 0x61);
    return theme;
}
} // namespace

const AppTheme &AppTheme::current()
{
    static const AppTheme theme = generate();
    return theme;
}

void AppTheme::setRole(QWidget &widget, Role role)
{
    static constexpr const char *names[] = {"filled", "text", "success", "error", "icon", "tonal"};
    widget.setProperty("role", QString::fromLatin1(names[static_cast<int>(role)]));
}

QString AppTheme::focusRingRules(const QString &selector, const QColor &ring, int width)
{
    return QStringLiteral(
               "%1 { outline: none; border: %2px solid transparent; } %1:focus { border-color: %3; }")
        .arg(selector)
        .arg(width)
        .arg(ring.name());
}

QString AppTheme::styleSheet()
{
    const AppTheme &theme = current();
    QColor tonal = theme.primary;
    tonal.setAlpha(qRound(255 * 0.10));
    // A transparent border of the ring's width in every state keeps the size the same when
    // the ring appears; the background is drawn beneath the border.
    QString sheet = QStringLiteral(
        // The ring replaces the style's own dotted focus rectangle.
        "QPushButton[role], QToolButton[role], QCheckBox { outline: none; }"
        "QPushButton[role] { border: 2px solid transparent; }"
        "QPushButton[role=\"filled\"] { background: {primary}; color: white; font-weight: bold;"
        " font-size: 15px; border-radius: 8px; }"
        "QPushButton[role=\"filled\"]:disabled { background: {disabledPrimary}; }"
        "QPushButton[role=\"text\"] { color: {primary}; background: transparent; border-radius: 6px;"
        " padding: 4px 8px; }"
        "QPushButton[role=\"success\"], QPushButton[role=\"error\"] { color: white; font-weight: bold;"
        " font-size: 15px; border-radius: 22px; }"
        "QPushButton[role=\"success\"] { background: {success}; }"
        "QPushButton[role=\"error\"] { background: {error}; }"
        "QPushButton[role=\"filled\"]:focus, QPushButton[role=\"success\"]:focus,"
        " QPushButton[role=\"error\"]:focus { border: 3px solid {ringOnFill}; }"
        "QPushButton[role=\"text\"]:focus { border-color: {ring}; }"
        "QToolButton[role=\"icon\"] { border: 2px solid transparent; border-radius: 6px;"
        " background: transparent; }"
        "QToolButton[role=\"icon\"]:focus { border-color: {ring}; }"
        "QPushButton[role=\"tonal\"], QToolButton[role=\"tonal\"] { color: {primary}; background: {tonal};"
        " border: 2px solid transparent; border-radius: 14px; padding: 4px 10px; font-weight: 600; }"
        "QPushButton[role=\"tonal\"]:focus, QToolButton[role=\"tonal\"]:focus { border-color: {ring}; }"
        "QToolButton[role=\"tonal\"]::menu-indicator { image: none; }"
        "QCheckBox { padding: 2px 4px; border: 2px solid transparent; border-radius: 6px; }"
        "QCheckBox:focus { border-color: {ring}; }"
        "FloatingLabelField { margin-top: {labelRoom}px; border: 1px solid {outline}; border-radius: 8px;"
        " padding: 0px; background: white; font-size: 15px; lineedit-password-character: 8226; }"
        "FloatingLabelField:focus { border: 2px solid {ring}; }"
        // Scroll bars: a handle clearly darker than its track.
        "QScrollBar { background: {track}; border: none; margin: 0px; }"
        "QScrollBar:vertical { width: 12px; } QScrollBar:horizontal { height: 12px; }"
        "QScrollBar::handle { background: {handle}; border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 24px; } QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: {handleActive}; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: "
        "none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("{primary}"), theme.primary.name()},
        {QStringLiteral("{disabledPrimary}"), theme.primary.lighter(130).name()},
        {QStringLiteral("{success}"), QColor(StatusColors::success).name()},
        {QStringLiteral("{error}"), QColor(StatusColors::error).name()},
        {QStringLiteral("{ring}"), theme.focusRing.name()},
        {QStringLiteral("{ringOnFill}"), theme.focusRingOnFill.name()},
        {QStringLiteral("{tonal}"), tonal.name(QColor::HexArgb)},
        {QStringLiteral("{labelRoom}"), QString::number(fieldLabelRoom)},
        {QStringLiteral("{outline}"), theme.outline.name()},
        {QStringLiteral("{track}"), theme.surfaceContainer.name()},
        {QStringLiteral("{handle}"), theme.outline.name()},
        {QStringLiteral("{handleActive}"), theme.onSurfaceVariant.name()},
    };
    for (const auto &[token, value] : values)
        sheet.replace(token, value);
    return sheet;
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
    application.setStyleSheet(styleSheet());
}
