/*
 * Builds the app's two colour schemes and installs one of them application-wide. standard()
 * derives the main roles from tonal palettes of the seed colour, and sets the rest, including the
 * per-state tables, from fixed ARGB literals. highContrast() starts from a copy of standard() and
 * overrides most of it. The installed scheme is a function-local static behind active(): it is
 * first built from a flag on the application object, and apply() later overwrites it in place,
 * records the flag and sets the style, palette, font and style sheet. The other helpers turn
 * colours into style sheet text and re-polish a widget whose look-keying property changes.
 */
#include "gui/theme/apptheme.h"

#include "gui/theme/tonalpalette.h"
#include "workday/desktoppreferences.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {
// Reads the top byte as alpha, so 0x12000000 is black at alpha 18 of 255. A plain 0 is fully
// transparent black, which is what the zero entries of the day tables produce.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// An opaque colour at a fraction of opacity, as precise as a style sheet's rgba() keeps it.
QColor translucent(QRgb value, double alpha)
{
    // fromRgb() ignores the alpha byte, so the colour starts opaque. setAlphaF() then stores the
    // fraction more finely than the 0 to 255 steps that argb() offers, and css() writes it back
    // with six decimals.
    QColor colour = QColor::fromRgb(value);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// Fills DayColours by position, in its declaration order from cell to legendIcon. Moving a field
// in that struct would shift every column of both day tables without a compile error.
AppTheme::DayColours day(const std::array<QRgb, 10> &c)
{
    return {argb(c[0]), argb(c[1]), argb(c[2]), argb(c[3]), argb(c[4]),
            argb(c[5]), argb(c[6]), argb(c[7]), argb(c[8]), argb(c[9])};
}

// The standard scheme: tones of the seed, and the states' colours as the screens have them.
AppTheme standard()
{
    // Each tonal role below comes from this palette or a variant of it, so the seed restyles all
    // of them but none of the literal colours further down. primary is const and is never changed
    // itself.
    const TonalPalette primary = TonalPalette::fromSeed(argb(AppTheme::seed));
    // The accent keeps the seed's chroma but never drops below 48: a seed of chroma 30 yields 48,
    // and one of 60 keeps 60.
    const TonalPalette accent = primary.withChroma(std::max(48.0, primary.chroma()));
    const TonalPalette secondary = primary.withChroma(16.0);
    const TonalPalette tertiary = primary.rotated(60.0).withChroma(24.0);
    const TonalPalette neutral = primary.withChroma(4.0);
    const TonalPalette neutralVariant = primary.withChroma(8.0);
    // Built from fixed numbers rather than the seed, so the error tone stays the same whatever the
    // seed is.
    const TonalPalette errorPalette(25.0, 84.0);

    AppTheme theme;
    // Each fill and its "on" partner take far-apart tones of one palette: 40 with 100, and 90 with
    // 10.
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
    // Copied by value, so a later change to primary does not carry over. highContrast() sets both
    // focus rings explicitly.
    theme.focusRing = theme.primary;
    theme.focusRingOnFill = theme.onPrimaryContainer;
    // From here on the colours are fixed literals, untouched by the seed.
    theme.warning = argb(0xFFE65100);
    theme.balanceLeft = argb(0xFF43A047);
    theme.confirmation = argb(0xFF2E7D32);
    theme.secondaryText = argb(0xFF616161);
    // Alpha 0xDD is 221 of 255, so the grid's day numbers are slightly see-through black.
    theme.dayNumber = argb(0xDD000000);
    theme.hoverShade = argb(0x12000000);

    theme.card = argb(0xFFFFFFFF);
    theme.onFill = argb(0xFFFFFFFF);
    theme.scrim = argb(0x8A000000);
    theme.scrimLight = argb(0x80000000);
    theme.shadow = argb(0xFF000000);
    theme.textStrong = argb(0xFF212121);
    theme.textBody = argb(0xFF424242);
    theme.textSubtle = argb(0xFF757575);
    theme.textHint = argb(0xFF9E9E9E);
    theme.textFaint = argb(0xFFBDBDBD);
    theme.tableText = argb(0xFF374151);
    theme.divider = argb(0xFFE0E0E0);
    theme.track = argb(0xFFEEEEEE);
    theme.quietFill = argb(0xFFF5F5F5);
    theme.disabledFill = argb(0xFF9E9E9E);
    // Built with translucent() rather than argb(), so its alpha is set as the fraction 0.25 rather
    // than as a byte. css() writes it as rgba().
    theme.scrollHandle = translucent(0xFF000000, 0.25);
    theme.errorFill = argb(0xFFFFEBEE);
    theme.errorBorder = argb(0xFFFFCDD2);
    theme.fieldError = argb(0xFFD32F2F);
    theme.syncIcon = argb(0xFFFFA000);
    theme.leaveNow = argb(0xFFFF5252);

    // Designated initialisers must follow the declaration order of LeaveColours, so a new field
    // goes in at its declared place. A field left out here stays an invalid QColor.
    theme.leave = {.accent = argb(0xFFC68EFD),
                   .accentSoft = argb(0xFFD9B8FE),
                   .accentDeep = argb(0xFF7B1FA2),
                   .ink = argb(0xFF4A148C),
                   .label = argb(0xFF6A4C93),
                   .purple = argb(0xFF9C27B0),
                   .purpleDeep = argb(0xFF6A1B9A),
                   .purpleSoft = argb(0xFFAB47BC),
                   .purpleChip = argb(0xFF8E24AA),
                   .chipFill = argb(0xFFF3E8FF),
                   .chipBorder = argb(0x339C27B0),
                   .gradientTop = argb(0xFFF2E0F5),
                   .gradientBottom = argb(0xFFE4CFE7),
                   .pickerTop = argb(0xFFF3E5F5),
                   .pickerBottom = argb(0xFFE1BEE7),
                   .divider = translucent(0xFF6A1B9A, 0.15),
                   .glassLight = translucent(0xFFFFFFFF, 0.5),
                   .glass = translucent(0xFFFFFFFF, 0.6),
                   .glassStrong = translucent(0xFFFFFFFF, 0.7),
                   .infoFill = translucent(0xFF2196F3, 0.1),
                   .infoBorder = translucent(0xFF2196F3, 0.3),
                   .infoIcon = argb(0xFF1976D2),
                   .infoText = argb(0xFF0D47A1),
                   .rangeFill = translucent(0xFF81D4FA, 0.2),
                   .rangeBorder = argb(0xFF81D4FA),
                   .rangeIcon = argb(0xFF039BE5),
                   .rangeText = argb(0xFF0277BD),
                   .mismatchFill = translucent(0xFFFF9800, 0.12),
                   .mismatchBorder = argb(0xFFFF9800),
                   .mismatchIcon = argb(0xFFFF9800),
                   .mismatchText = argb(0xFFE65100)};
    // The same rule holds for LateColours. submittingText is white at alpha 0xB3, which is 179 of
    // 255.
    theme.late = {.badgeFill = argb(0xFFFFF3E0),
                  .badgeRing = argb(0xFFFFCC80),
                  .clock = argb(0xFFFB8C00),
                  .pillFill = argb(0xFFFFE0B2),
                  .pillBorder = argb(0xFFFFB74D),
                  .pillText = argb(0xFFEF6C00),
                  .submitDisabled = argb(0xFFE0E0E0),
                  .submittingText = argb(0xB3FFFFFF),
                  .warningFill = argb(0xFFFFF8E1),
                  .warningIcon = argb(0xFFFF8F00),
                  .warningText = argb(0xFFFF6F00)};
    // Alpha 0xDF, 223 of 255: the task bar's fill lets a little of what lies under it show
    // through.
    theme.taskBarFill = argb(0xDFEAD6EE);
    theme.taskBarTitle = argb(0xFF52728A);
    theme.taskBarAction = argb(0xFF9C27B0);

    // Neutral, Success, PartialSuccess, PartialError, Error.
    theme.severities = {theme.onSurface, argb(0xFF4CAF50), argb(0xFFFF9800), argb(0xFFFFC107),
                        argb(0xFFF44336)};
    // cell, marker, pill text and fill, note fill, border, icon and text, legend mark and icon;
    // 0: not drawn in that place. One line per state, in the order of DayState.
    theme.days = {
        day({0, 0, 0xFFFFA000, 0x99EDEBFF, 0, 0, 0, 0, 0, 0}),          // None
        day({0xFFC68EFD, 0, 0, 0, 0, 0, 0, 0, 0xCCC68EFD, 0xFFC68EFD}), // Selected
        day({0xFFCBC9DA, 0xCC5EABD6, 0xFF5EABD6, 0xFFCBC9DA, 0xFFEDEBFF, 0xFFBBAAFF, 0xFF5EABD6, 0xFF5EABD6,
             0xFFCBC9DA, 0xFF735BF2}), // Leave
        day({0x99009688, 0xFF00695C, 0, 0, 0x33009688, 0x4D009688, 0xFF00897B, 0xFF00796B, 0xB2009688,
             0xFF009688}), // Holiday
        day({0x99FFDBDB, 0xFFAD1457, 0xFFC2185B, 0x33E91E63, 0x33E91E63, 0x4DE91E63, 0xFFD81B60, 0xFFC2185B,
             0, 0}), // AlternateOff
        day({0xFFFFDBDB, 0xFFFFDBDB, 0xFFD32F2F, 0xFFF5D8F0, 0xFFFFDBDB, 0x4DF44336, 0xFFE53935, 0xFFD32F2F,
             0, 0}), // WeeklyOff
        day({0x994CAF50, 0xFF388E3C, 0xFF388E3C, 0x334CAF50, 0x334CAF50, 0x4D4CAF50, 0xFF43A047, 0xFF388E3C,
             0xCC4CAF50, 0xFF4CAF50}), // Present
        day({0x99F44336, 0xFFD32F2F, 0xFFD32F2F, 0x33F44336, 0x33F44336, 0x4DF44336, 0xFFE53935, 0xFFD32F2F,
             0xCCF44336, 0xFFF44336}),                                           // Absent
        day({0x99FFEB3B, 0xFFFF8F00, 0, 0, 0, 0, 0, 0, 0xCCFFC107, 0xFFFFC107}), // MissingCheckOut
    };
    // A marker without a verdict takes the neutral tone.
    theme.days[0].marker = theme.onSurfaceVariant;
    // Present, Absent, Holidays, LateArrivals, EarlyArrivals, LateSitting.
    theme.counters = {argb(0xFF10B981), argb(0xFFEF4444), argb(0xFF8B5CF6),
                      argb(0xFFF59E0B), argb(0xFF06B6D4), argb(0xFF84CC16)};
    // dot, icon, label, fill, border.
    theme.checkIn = {argb(0xFF10B981), argb(0xFF4CAF50), argb(0xFF2E7D32), argb(0x1A4CAF50),
                     argb(0x4D4CAF50)};
    // Both TapColours follow the field order dot, icon, label, fill, border. The fill repeats the
    // icon's RGB at alpha 0x1A (26 of 255, about 10 %), and the border repeats it at 0x4D (77,
    // about 30 %).
    theme.checkOut = {argb(0xFFEF4444), argb(0xFFF44336), argb(0xFFC62828), argb(0x1AF44336),
                      argb(0x4DF44336)};
    // Numbers: Plain, Selected, Today, OtherMonth (grey at 60 %), OutOfRange (grey at 40 %).
    theme.picker = {
        argb(0xFFC68EFD),
        argb(0xFFB3E5FC),
        argb(0x1A9C27B0),
        argb(0xFFC68EFD),
        {argb(0xFF424242), argb(0xFFFFFFFF), argb(0xFFC68EFD), argb(0x999E9E9E), argb(0x669E9E9E)}};
    // NoticeColours run fill, border, text. The fill and border share one RGB value at alpha 26
    // and 51 of 255, while the text is opaque.
    theme.summaryNote = {argb(0x1A9E9E9E), argb(0x339E9E9E), argb(0xFF757575)};
    theme.summaryWarning = {argb(0x1AFF9800), argb(0x33FF9800), argb(0xFFFB8C00)};
    // Returned by value; highContrast() takes this whole object as its starting point.
    return theme;
}

// The same roles for low vision: black text on white, dark fills under white text, every
// state's words dark enough to read on its own fill (at least 4.5:1), a black focus ring.
AppTheme highContrast()
{
    // Starting from a full copy means any role not reassigned below keeps its standard value, as
    // secondaryContainer, card, onFill, scrimLight, shadow and hoverShade do.
    AppTheme theme = standard();
    // The only place where contrast becomes High; standard() leaves the member's default.
    theme.contrast = AppTheme::Contrast::High;
    const QColor black = argb(0xFF000000);
    const QColor white = argb(0xFFFFFFFF);
    theme.primary = argb(0xFF4A148C);
    theme.onPrimary = white;
    theme.primaryContainer = argb(0xFFEDE7F6);
    theme.onPrimaryContainer = black;
    theme.secondary = argb(0xFF311B92);
    theme.tertiary = argb(0xFF1A237E);
    theme.surface = white;
    theme.onSurface = black;
    theme.onSurfaceVariant = argb(0xFF212121);
    theme.surfaceContainer = argb(0xFFEEEEEE);
    theme.outline = argb(0xFF424242);
    theme.outlineVariant = argb(0xFF616161);
    theme.error = argb(0xFFB71C1C);
    theme.focusRing = black;
    theme.focusRingOnFill = black;
    theme.warning = argb(0xFFBF360C);
    theme.balanceLeft = argb(0xFF1B5E20);
    theme.confirmation = argb(0xFF1B5E20);
    theme.secondaryText = argb(0xFF212121);
    theme.dayNumber = black;

    // The scrim's alpha rises from 0x8A (138) to 0xB3 (179), so the page beneath a dialog is
    // darkened more.
    theme.scrim = argb(0xB3000000);
    theme.textStrong = black;
    theme.textBody = black;
    theme.textSubtle = argb(0xFF212121);
    theme.textHint = argb(0xFF424242);
    theme.textFaint = argb(0xFF424242);
    theme.tableText = black;
    // Lines, and the fill of a button that cannot be pressed, with the hint's words still legible.
    theme.divider = argb(0xFFB0B0B0);
    theme.track = argb(0xFFBDBDBD);
    theme.quietFill = argb(0xFFEEEEEE);
    theme.disabledFill = argb(0xFF616161);
    // Opaque here, unlike the standard handle, so css() writes it as a plain #rrggbb name.
    theme.scrollHandle = argb(0xFF424242);
    theme.errorFill = argb(0xFFFFEBEE);
    theme.errorBorder = argb(0xFFB71C1C);
    theme.fieldError = argb(0xFFB71C1C);
    theme.syncIcon = argb(0xFFBF360C);
    theme.leaveNow = argb(0xFFB71C1C);

    // The same value as primary above, reused for every purple role of the leave dialog and its
    // picker.
    const QColor deepPurple = argb(0xFF4A148C);
    // Every gradient and glass colour is plain white, so the leave dialog's gradients and glass
    // boxes show no change of tone. The fields again follow the declaration order of LeaveColours.
    theme.leave = {.accent = deepPurple,
                   .accentSoft = argb(0xFF7E57C2),
                   .accentDeep = black,
                   .ink = black,
                   .label = argb(0xFF311B92),
                   .purple = deepPurple,
                   .purpleDeep = argb(0xFF311B92),
                   .purpleSoft = deepPurple,
                   .purpleChip = deepPurple,
                   .chipFill = argb(0xFFF3E5F5),
                   .chipBorder = deepPurple,
                   .gradientTop = white,
                   .gradientBottom = white,
                   .pickerTop = white,
                   .pickerBottom = white,
                   .divider = argb(0xFF616161),
                   .glassLight = white,
                   .glass = white,
                   .glassStrong = white,
                   .infoFill = argb(0xFFE3F2FD),
                   .infoBorder = argb(0xFF0D47A1),
                   .infoIcon = argb(0xFF0D47A1),
                   .infoText = argb(0xFF0D47A1),
                   .rangeFill = argb(0xFFE1F5FE),
                   .rangeBorder = argb(0xFF01579B),
                   .rangeIcon = argb(0xFF01579B),
                   .rangeText = argb(0xFF01579B),
                   .mismatchFill = argb(0xFFFFF3E0),
                   .mismatchBorder = argb(0xFFBF360C),
                   .mismatchIcon = argb(0xFFBF360C),
                   .mismatchText = argb(0xFFBF360C)};
    theme.late = {.badgeFill = argb(0xFFFFF3E0),
                  .badgeRing = argb(0xFFBF360C),
                  .clock = argb(0xFFBF360C),
                  .pillFill = argb(0xFFFFF3E0),
                  .pillBorder = argb(0xFFBF360C),
                  .pillText = argb(0xFFBF360C),
                  .submitDisabled = argb(0xFF757575),
                  .submittingText = white,
                  .warningFill = argb(0xFFFFF8E1),
                  .warningIcon = argb(0xFFBF360C),
                  .warningText = argb(0xFFBF360C)};
    theme.taskBarFill = argb(0xFFEDE7F6);
    theme.taskBarTitle = black;
    theme.taskBarAction = deepPurple;

    // Same Severity order as in standard(); the neutral entry is plain black here rather than a
    // copy of onSurface.
    theme.severities = {black, argb(0xFF1B5E20), argb(0xFFBF360C), argb(0xFFFFD54F), argb(0xFFB71C1C)};
    // Replaces the whole table, including the None row's marker that standard() patched, so this
    // row's own literal is the value that holds. Rows stay in DayState order; with fewer than nine
    // rows, the rest would be default, invalid colours.
    theme.days = {
        day({0, 0xFF212121, 0xFF000000, 0xFFEDEBFF, 0, 0, 0, 0, 0, 0}), // None
        day({0xFF8E24AA, 0, 0, 0, 0, 0, 0, 0, 0xFF8E24AA, 0xFF4A148C}), // Selected
        day({0xFFB3A9E0, 0xFF1A237E, 0xFF1A237E, 0xFFE8EAF6, 0xFFE8EAF6, 0xFF1A237E, 0xFF1A237E, 0xFF1A237E,
             0xFFB3A9E0, 0xFF1A237E}), // Leave
        day({0xFF80CBC4, 0xFF004D40, 0, 0, 0xFFE0F2F1, 0xFF004D40, 0xFF004D40, 0xFF004D40, 0xFF80CBC4,
             0xFF004D40}), // Holiday
        day({0xFFF8BBD0, 0xFF880E4F, 0xFF880E4F, 0xFFFCE4EC, 0xFFFCE4EC, 0xFF880E4F, 0xFF880E4F, 0xFF880E4F,
             0, 0}), // AlternateOff
        day({0xFFFFCDD2, 0xFFB71C1C, 0xFFB71C1C, 0xFFFFEBEE, 0xFFFFEBEE, 0xFFB71C1C, 0xFFB71C1C, 0xFFB71C1C,
             0, 0}), // WeeklyOff
        day({0xFFA5D6A7, 0xFF1B5E20, 0xFF1B5E20, 0xFFE8F5E9, 0xFFE8F5E9, 0xFF1B5E20, 0xFF1B5E20, 0xFF1B5E20,
             0xFFA5D6A7, 0xFF1B5E20}), // Present
        day({0xFFEF9A9A, 0xFFB71C1C, 0xFFB71C1C, 0xFFFFEBEE, 0xFFFFEBEE, 0xFFB71C1C, 0xFFB71C1C, 0xFFB71C1C,
             0xFFEF9A9A, 0xFFB71C1C}),                                           // Absent
        day({0xFFFFE082, 0xFFBF360C, 0, 0, 0, 0, 0, 0, 0xFFFFE082, 0xFFBF360C}), // MissingCheckOut
    };
    theme.counters = {argb(0xFF1B5E20), argb(0xFFB71C1C), argb(0xFF4527A0),
                      argb(0xFFBF360C), argb(0xFF006064), argb(0xFF33691E)};
    // The fill is the only light value; dot, icon, label and border all share one dark colour.
    theme.checkIn = {argb(0xFF1B5E20), argb(0xFF1B5E20), argb(0xFF1B5E20), argb(0xFFE8F5E9),
                     argb(0xFF1B5E20)};
    theme.checkOut = {argb(0xFFB71C1C), argb(0xFFB71C1C), argb(0xFFB71C1C), argb(0xFFFFEBEE),
                      argb(0xFFB71C1C)};
    // PickerColours by position: selectedFill, todayFill, hoverFill, ring, then the five numbers.
    // The hover fill is opaque here, where the standard one has alpha 26.
    theme.picker = {argb(0xFF4A148C),
                    argb(0xFFB3E5FC),
                    argb(0xFFEDE7F6),
                    argb(0xFF4A148C),
                    {black, white, argb(0xFF4A148C), argb(0xFF424242), argb(0xFF616161)}};
    theme.summaryNote = {argb(0xFFF5F5F5), argb(0xFF424242), black};
    theme.summaryWarning = {argb(0xFFFFF3E0), argb(0xFFBF360C), argb(0xFFBF360C)};
    return theme;
}

// The choice rides on the application object, so that a module with its own copy of the
// theme (the task board) draws in the palette the window chose.
const char *const contrastProperty = "vorlaneHighContrast";

AppTheme &active()
{
    // Initialised once, on the first call. If no application object exists yet, or its flag is
    // unset, the standard scheme is used. Returning a reference lets apply() overwrite the value
    // in place.
    static AppTheme theme = qApp && qApp->property(contrastProperty).toBool() ? highContrast() : standard();
    return theme;
}
} // namespace

// Takes the colour by value and returns the changed copy, leaving the caller's colour as it was.
QColor AppTheme::withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

QString AppTheme::css(const QColor &colour)
{
    // An opaque colour comes out as name()'s "#rrggbb". Anything else, such as scrimLight at alpha
    // 128, becomes "rgba(0, 0, 0, 0.501961)", from 128/255.
    if (colour.alpha() == 255)
        return colour.name();
    // rgba() keeps the alpha as finely as the colour has it ("#aarrggbb" would round it).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 6);
}

AppTheme AppTheme::make(Contrast contrast)
{
    // Builds a fresh scheme without touching the installed one; only apply() installs a scheme.
    return contrast == Contrast::High ? highContrast() : standard();
}

const AppTheme &AppTheme::current()
{
    // Always the same object, so a reference a screen holds sees the values that a later apply()
    // writes into it.
    return active();
}

void AppTheme::setRole(QWidget &widget, Role role)
{
    // Indexed by the Role's numeric value, so the names must stay in the enum's declaration order,
    // one per role.
    static constexpr const char *names[] = {"filled", "text", "success", "error", "icon", "tonal"};
    // Goes through setLook(), so a role set on an already polished widget also restyles it.
    setLook(widget, "role", QString::fromLatin1(names[static_cast<int>(role)]));
}

QString AppTheme::focusRingRules(const QString &selector, const QColor &ring, int width)
{
    // With selector "#send", width 2 and an opaque ring, this gives "#send { outline: none;
    // border: 2px solid transparent; } #send:focus { border-color: #rrggbb; }". name() drops the
    // ring's alpha.
    return QStringLiteral(
               "%1 { outline: none; border: %2px solid transparent; } %1:focus { border-color: %3; }")
        .arg(selector)
        .arg(width)
        .arg(ring.name());
}

void AppTheme::setLook(QWidget &widget, const char *property, const QVariant &value)
{
    // An unchanged value returns early, which skips an unpolish, polish and repaint.
    if (widget.property(property) == value)
        return;
    widget.setProperty(property, value);
    // A widget not polished yet takes its look when it is; a polished one is matched anew.
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        return;
    // Unpolish comes before polish so that the style sheet's selectors are matched again against
    // the new property value; update() then repaints.
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
}

void AppTheme::apply(QApplication &application, Contrast contrast)
{
    // Overwrites the installed scheme in place, so references taken from current() now read the
    // new values.
    active() = make(contrast);
    // Stored on the application so that a module's active() can read it on its first call. A copy
    // that is already initialised keeps its scheme.
    application.setProperty(contrastProperty, contrast == Contrast::High);
    const AppTheme &theme = current();
    // Fusion draws from the QPalette set below, so the roles reach widgets that no style sheet
    // rule covers.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // A fresh palette: roles not set here keep QPalette's defaults. Tooltips are inverted, with
    // surface-coloured words on onSurface.
    QPalette palette;
    palette.setColor(QPalette::Window, theme.surface);
    palette.setColor(QPalette::WindowText, theme.onSurface);
    palette.setColor(QPalette::Base, theme.card);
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

    // Starts from the application's font, so only the size changes, to 10.5 points.
    QFont font = application.font();
    font.setPointSizeF(10.5);
    application.setFont(font);
    // Set after the installed scheme has been replaced, and after the palette and font.
    application.setStyleSheet(styleSheet());
}

void AppTheme::applyChosen(QApplication &application, const SettingsStore &settings)
{
    // A stored high-contrast choice gives Contrast::High; anything else gives Standard.
    apply(application, DesktopPreferences::read(settings).highContrast ? Contrast::High : Contrast::Standard);
}
