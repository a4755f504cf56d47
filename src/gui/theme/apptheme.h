#pragma once

#include "calendar/daystate.h"
#include "calendar/monthlysummary.h"
#include "core/severity.h"
#include "leave/customdatepickerstate.h"

#include <QColor>
#include <array>

class QApplication;
class QVariant;
class SettingsStore;
class QWidget;

// The one colour scheme of the app: roles generated from the seed colour, and the colours of
// every meaning the logic returns (a severity, a day's state, a counter), as a palette of states.
// Screens take their colours from here, never from literals of their own. Restyling a state is
// its one line in apptheme.cpp; the high-contrast palette is the same roles with other values.
struct AppTheme
{
    enum class Contrast { Standard, High };

    static constexpr QRgb seed = 0xFF673AB7;
    // Room above a text field's border for the upper half of its floating label.
    static constexpr int fieldLabelRoom = 8;
    // Room above and below the words of a day's status pill.
    static constexpr int pillPadding = 4;

    Contrast contrast = Contrast::Standard;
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
    // A day's number in the month grid, and the shade over a cell under the pointer.
    QColor dayNumber;
    QColor hoverShade;

    // Surfaces and words of every screen.
    QColor card;         // cards, dialogs, fields
    QColor onFill;       // words and icons on a coloured fill
    QColor scrim;        // the page darkened beneath a dialog
    QColor scrimLight;   // beneath the identity question
    QColor shadow;       // a card's shadow, at the alpha the card gives it
    QColor textStrong;   // titles
    QColor textBody;     // a dialog's text
    QColor textSubtle;   // subtitles, names, hints
    QColor textHint;     // italic notes, empty lists, disabled words
    QColor textFaint;    // the "-" of an empty row
    QColor tableText;    // today's table
    QColor divider;      // lines between parts, disabled borders
    QColor track;        // the empty part of a bar
    QColor quietFill;    // a footer's box
    QColor disabledFill; // a filled button that cannot be pressed
    QColor scrollHandle; // the thin scroll bar of a fitting area
    QColor errorFill;    // the login error's box
    QColor errorBorder;
    QColor fieldError; // a leave field's message
    QColor syncIcon;   // the sync banner's icon
    QColor leaveNow;   // "Let me out" of the check-out dialog

    // The leave dialog and its date picker: purple on a pale gradient.
    struct LeaveColours
    {
        QColor accent;     // the request button, focus borders, the legend's heading
        QColor accentSoft; // the request button when it cannot be pressed
        QColor accentDeep; // the ring on the accent, the task board's words
        QColor ink;        // titles
        QColor label;      // field names
        QColor purple;     // the picker's buttons and icon box
        QColor purpleDeep; // the picker's captions
        QColor purpleSoft; // the task board's arrow
        QColor purpleChip; // the month's total icon
        QColor chipFill;   // the task board and balance chips
        QColor chipBorder;
        QColor gradientTop;
        QColor gradientBottom;
        QColor pickerTop;
        QColor pickerBottom;
        QColor divider;
        QColor glassLight; // white boxes on the gradient, from the most see-through
        QColor glass;
        QColor glassStrong;
        QColor infoFill;
        QColor infoBorder;
        QColor infoIcon;
        QColor infoText;
        QColor rangeFill;
        QColor rangeBorder;
        QColor rangeIcon;
        QColor rangeText;
        QColor mismatchFill;
        QColor mismatchBorder;
        QColor mismatchIcon;
        QColor mismatchText;
    } leave;

    // The late reason screen and the absence warning: oranges.
    struct LateColours
    {
        QColor badgeFill;
        QColor badgeRing;
        QColor clock;
        QColor pillFill;
        QColor pillBorder;
        QColor pillText;
        QColor submitDisabled;
        QColor submittingText;
        QColor warningFill;
        QColor warningIcon;
        QColor warningText;
    } late;

    // The task board screen's title bar.
    QColor taskBarFill;
    QColor taskBarTitle;
    QColor taskBarAction;

    // How a day's state is drawn: its grid cell and marker, its pill, its note, its legend row.
    struct DayColours
    {
        QColor cell;
        QColor marker;
        QColor pillText;
        QColor pillFill;
        QColor noteFill;
        QColor noteBorder;
        QColor noteIcon;
        QColor noteText;
        QColor legendMark;
        QColor legendIcon;
    };
    // A check-in or check-out as listed: today's table, the day's records.
    struct TapColours
    {
        QColor dot;
        QColor icon;
        QColor label;
        QColor fill;
        QColor border;
    };
    // A date picker cell.
    struct PickerColours
    {
        QColor selectedFill;
        QColor todayFill;
        QColor hoverFill;
        QColor ring;
        std::array<QColor, 5> numbers; // by PickerDayLook::Number
    };
    // A message of the monthly summary: about the month, or a warning about the server's data.
    struct NoticeColours
    {
        QColor fill;
        QColor border;
        QColor text;
    };

    std::array<QColor, 5> severities; // by Severity
    std::array<DayColours, 9> days;   // by DayState
    std::array<QColor, 6> counters;   // by MonthlySummary::Counter
    TapColours checkIn;
    TapColours checkOut;
    PickerColours picker;
    NoticeColours summaryNote;
    NoticeColours summaryWarning;

    QColor severity(Severity value) const { return severities[static_cast<int>(value)]; }
    const DayColours &day(DayState state) const { return days[static_cast<int>(state)]; }
    QColor counter(MonthlySummary::Counter value) const { return counters[static_cast<int>(value)]; }
    const TapColours &tap(bool in) const { return in ? checkIn : checkOut; }
    QColor pickerNumber(PickerDayLook::Number value) const { return picker.numbers[static_cast<int>(value)]; }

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
    // Sets a property the application's style sheet keys a look on (a state, such as a day's
    // status); a widget already drawn is drawn again in its new look.
    static void setLook(QWidget &widget, const char *property, const QVariant &value);
    // The focus ring of a button that keeps a look of its own (a colour no role has): rules to
    // add to its style sheet. Its border is always there, transparent until it has the focus,
    // so the ring takes no room of its own.
    static QString focusRingRules(const QString &selector, const QColor &ring, int width);

    // A colour with another alpha (0 to 255), as shadows and tints take it.
    static QColor withAlpha(QColor colour, int alpha);
    // A colour as a style sheet writes it: "#rrggbb", or rgba() when see-through.
    static QString css(const QColor &colour);

    static AppTheme make(Contrast contrast);
    static const AppTheme &current();
    // Palette, fonts and the style sheet for the whole application, in the given contrast;
    // screens built afterwards take their colours from it.
    static void apply(QApplication &application, Contrast contrast = Contrast::Standard);
    // The application's one style sheet: the roles, the text fields and every screen's looks,
    // keyed on object names and on the properties views set (appstylesheet.cpp).
    static QString styleSheet();
    // apply() in the contrast the employee chose in Settings. The system's own contrast setting is
    // not followed: Qt 6.4 reports none.
    static void applyChosen(QApplication &application, const SettingsStore &settings);
};
