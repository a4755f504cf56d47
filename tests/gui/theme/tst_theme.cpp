/*
 * Checks the application's colour theme in two ways. The standard palette is compared, colour by
 * colour and alpha included, against fixed ARGB values. The high-contrast palette is checked by
 * pairing each text colour with the background it sits on and computing the contrast ratio. over()
 * first composites a translucent colour onto its backdrop, luminance() weights the linearised
 * channels, and contrast() turns two luminances into a ratio. contrastRatioOfKnownPairs() anchors
 * these helpers with pairs whose ratios are known.
 */
#include "gui/theme/apptheme.h"

#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// A colour with alpha as seen over its background.
QColor over(const QColor &colour, const QColor &background)
{
    // Each channel is mixed linearly by alpha, and the result is opaque. For example, red 1.0,
    // green 0, blue 0 at alpha 0x99 (0.6) over white gives red 1.0×0.6+1×0.4 = 1.0, and green and
    // blue 0×0.6+1×0.4 = 0.4.
    const double a = colour.alphaF();
    return QColor::fromRgbF(static_cast<float>(colour.redF() * a + background.redF() * (1 - a)),
                            static_cast<float>(colour.greenF() * a + background.greenF() * (1 - a)),
                            static_cast<float>(colour.blueF() * a + background.blueF() * (1 - a)));
}

double luminance(const QColor &colour)
{
    // Undoes the sRGB transfer curve for one channel: a straight line below the threshold and a
    // 2.4 power above it. A channel of 0.5 becomes about 0.214.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The green channel carries most of the weight. White gives 1.0 and black gives 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// WCAG's contrast ratio, from 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    // Only the RGB channels are read and alpha is ignored. A translucent colour therefore has to
    // pass through over() before it reaches contrast().
    const double la = luminance(a);
    const double lb = luminance(b);
    // The order of the arguments does not matter. Black on white gives 1.05/0.05 = 21, and any
    // colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private slots:
    // What each meaning looks like in the standard palette: the colours the screens have.
    void standardColours_data()
    {
        // The colours are read from the theme while the data rows are built. The test function
        // then only compares them.
        const AppTheme theme = AppTheme::make(AppTheme::Contrast::Standard);
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QRgb>("argb");
        const auto row = [](const char *name, const QColor &colour, QRgb argb) {
            QTest::newRow(name) << colour << argb;
        };
        // The comparison is against the full ARGB value. A leading byte of 0x99 means about 0.6
        // opacity, so a change in alpha alone also fails a row.
        row("success", theme.severity(Severity::Success), 0xFF4CAF50);
        row("partial success", theme.severity(Severity::PartialSuccess), 0xFFFF9800);
        row("partial error", theme.severity(Severity::PartialError), 0xFFFFC107);
        row("error", theme.severity(Severity::Error), 0xFFF44336);
        // The expected value comes from the theme itself, so this row only checks that the neutral
        // severity is the same colour as onSurface.
        row("neutral message", theme.severity(Severity::Neutral), theme.onSurface.rgba());
        // An expected value of 0 means a fully transparent cell, with no fill at all.
        row("cell: none", theme.day(DayState::None).cell, 0u);
        row("cell: absent", theme.day(DayState::Absent).cell, 0x99F44336);
        row("cell: holiday", theme.day(DayState::Holiday).cell, 0x99009688);
        row("cell: leave", theme.day(DayState::Leave).cell, 0xFFCBC9DA);
        row("cell: present", theme.day(DayState::Present).cell, 0x994CAF50);
        row("cell: alternate off", theme.day(DayState::AlternateOff).cell, 0x99FFDBDB);
        row("cell: weekly off", theme.day(DayState::WeeklyOff).cell, 0xFFFFDBDB);
        row("cell: missing check-out", theme.day(DayState::MissingCheckOut).cell, 0x99FFEB3B);
        row("cell: selected", theme.day(DayState::Selected).cell, 0xFFC68EFD);
        row("marker: no verdict", theme.day(DayState::None).marker, theme.onSurfaceVariant.rgba());
        row("marker: present", theme.day(DayState::Present).marker, 0xFF388E3C);
        row("pill: present", theme.day(DayState::Present).pillText, 0xFF388E3C);
        row("pill: absent", theme.day(DayState::Absent).pillText, 0xFFD32F2F);
        row("pill fill: absent", theme.day(DayState::Absent).pillFill, 0x33F44336);
        row("pill: none", theme.day(DayState::None).pillText, 0xFFFFA000);
        row("pill fill: none", theme.day(DayState::None).pillFill, 0x99EDEBFF);
        row("pill: weekly off", theme.day(DayState::WeeklyOff).pillText, 0xFFD32F2F);
        row("pill fill: weekly off", theme.day(DayState::WeeklyOff).pillFill, 0xFFF5D8F0);
        row("pill: leave", theme.day(DayState::Leave).pillText, 0xFF5EABD6);
        row("pill fill: leave", theme.day(DayState::Leave).pillFill, 0xFFCBC9DA);
        using Number = PickerDayLook::Number;
        row("picker: plain", theme.pickerNumber(Number::Plain), 0xFF424242);
        row("picker: selected", theme.pickerNumber(Number::Selected), 0xFFFFFFFF);
        row("picker: today", theme.pickerNumber(Number::Today), 0xFFC68EFD);
        row("picker: other month", theme.pickerNumber(Number::OtherMonth), 0x999E9E9E);
        row("picker: out of range", theme.pickerNumber(Number::OutOfRange), 0x669E9E9E);
        row("picker fill: selected", theme.picker.selectedFill, 0xFFC68EFD);
        row("picker fill: today", theme.picker.todayFill, 0xFFB3E5FC);
        row("picker ring", theme.picker.ring, 0xFFC68EFD);
    }
    void standardColours()
    {
        QFETCH(QColor, colour);
        QFETCH(QRgb, argb);
        // rgba() includes alpha, unlike rgb(), so translucency is part of what is compared.
        QCOMPARE(colour.rgba(), argb);
    }

    // Every text of the high-contrast palette reads at WCAG AA (4.5:1) on what it stands on,
    // and the focus ring stands out from the surface (3:1, as any control's outline).
    void highContrastReadsAtAA_data()
    {
        const AppTheme theme = AppTheme::make(AppTheme::Contrast::High);
        const QColor surface = theme.surface;
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("least");
        // Each row carries its own minimum: 4.5 for text, and 3.0 for rings, markers and the
        // button that cannot be pressed.
        const auto pair = [](const QString &name, const QColor &text, const QColor &background,
                             double least) {
            QTest::newRow(qPrintable(name)) << text << background << least;
        };
        pair(u"text on surface"_s, theme.onSurface, surface, 4.5);
        pair(u"quiet text on surface"_s, theme.onSurfaceVariant, surface, 4.5);
        pair(u"secondary text"_s, theme.secondaryText, surface, 4.5);
        pair(u"primary on surface"_s, theme.primary, surface, 4.5);
        pair(u"on primary"_s, theme.onPrimary, theme.primary, 4.5);
        pair(u"on primary container"_s, theme.onPrimaryContainer, theme.primaryContainer, 4.5);
        pair(u"error"_s, theme.error, surface, 4.5);
        pair(u"warning"_s, theme.warning, surface, 4.5);
        pair(u"balance left"_s, theme.balanceLeft, surface, 4.5);
        pair(u"confirmation"_s, theme.confirmation, surface, 4.5);
        pair(u"title"_s, theme.textStrong, theme.card, 4.5);
        pair(u"dialog text"_s, theme.textBody, theme.card, 4.5);
        pair(u"subtitle"_s, theme.textSubtle, theme.card, 4.5);
        pair(u"hint"_s, theme.textHint, theme.card, 4.5);
        pair(u"empty row"_s, theme.textFaint, theme.card, 4.5);
        pair(u"today's table"_s, theme.tableText, theme.card, 4.5);
        pair(u"login error"_s, theme.severity(Severity::Error), theme.errorFill, 4.5);
        pair(u"leave field error"_s, theme.fieldError, theme.card, 4.5);
        pair(u"words on a disabled fill"_s, theme.onFill, theme.disabledFill, 4.5);
        pair(u"a tap button that cannot be pressed"_s, theme.textHint, theme.divider, 4.5);
        pair(u"check-out button"_s, theme.onFill, theme.leaveNow, 4.5);
        pair(u"check-in button"_s, theme.onFill, theme.severity(Severity::Success), 4.5);
        pair(u"check-out tap button"_s, theme.onFill, theme.severity(Severity::Error), 4.5);
        const AppTheme::LeaveColours &leave = theme.leave;
        // These texts sit on translucent glass over the bottom of the gradient, so the glass is
        // composited onto that backdrop before the contrast is measured.
        for (const QColor &words : {leave.ink, leave.label, leave.purple, leave.purpleDeep, leave.accent})
            pair(u"leave words %1"_s.arg(words.name()), words, over(leave.glass, leave.gradientBottom), 4.5);
        pair(u"leave button"_s, theme.onFill, leave.accent, 4.5);
        pair(u"leave button, cannot be pressed"_s, theme.onFill, leave.accentSoft, 3.0);
        pair(u"picker button"_s, theme.onFill, leave.purple, 4.5);
        pair(u"leave information"_s, leave.infoText, over(leave.infoFill, theme.card), 4.5);
        pair(u"leave range"_s, leave.rangeText, over(leave.rangeFill, theme.card), 4.5);
        pair(u"leave range mismatch"_s, leave.mismatchText, over(leave.mismatchFill, theme.card), 4.5);
        pair(u"chip"_s, leave.accentDeep, leave.chipFill, 4.5);
        pair(u"lateness pill"_s, theme.late.pillText, theme.late.pillFill, 4.5);
        pair(u"absence warning"_s, theme.late.warningText, theme.late.warningFill, 4.5);
        pair(u"task board title"_s, theme.taskBarTitle, theme.taskBarFill, 4.5);
        pair(u"focus ring"_s, theme.focusRing, surface, 3.0);
        pair(u"focus ring on a fill"_s, theme.focusRingOnFill, surface, 3.0);
        // A message bar writes white on its colour, or dark on a light one.
        for (const Severity severity : {Severity::Neutral, Severity::Success, Severity::PartialSuccess,
                                        Severity::PartialError, Severity::Error}) {
            const QColor fill = theme.severity(severity);
            // The text colour is chosen the way the message bar chooses it. For example, a fill
            // with lightness 0.8 gets textStrong, while one with lightness 0.4 gets onFill.
            const QColor words = fill.lightnessF() > 0.6 ? theme.textStrong : theme.onFill;
            pair(u"message %1"_s.arg(int(severity)), words, fill, 4.5);
            // The light amber only ever fills a message bar.
            if (severity != Severity::PartialError)
                pair(u"indicator %1 on surface"_s.arg(int(severity)), fill, surface, 4.5);
        }
        // The day states are walked by index. Any colour with zero alpha is unused by that state
        // and adds no row.
        for (int state = 0; state < int(theme.days.size()); ++state) {
            const AppTheme::DayColours &day = theme.days[state];
            if (day.pillText.alpha())
                pair(u"pill %1"_s.arg(state), day.pillText, over(day.pillFill, surface), 4.5);
            if (day.noteText.alpha())
                pair(u"note %1"_s.arg(state), day.noteText, over(day.noteFill, surface), 4.5);
            // The selected cell is left out here because its number is drawn in onPrimary, which
            // is checked on its own below.
            if (day.cell.alpha() && state != int(DayState::Selected))
                pair(u"day number on cell %1"_s.arg(state), theme.dayNumber, over(day.cell, surface), 4.5);
            if (day.marker.alpha())
                pair(u"marker %1 on its cell"_s.arg(state), day.marker, over(day.cell, surface), 3.0);
        }
        pair(u"selected day number"_s, theme.onPrimary, theme.day(DayState::Selected).cell, 4.5);
        pair(u"today's number"_s, theme.primary, surface, 4.5);
        for (const QColor &counter : theme.counters)
            pair(u"counter %1"_s.arg(counter.name()), counter, surface, 4.5);
        for (const bool in : {true, false}) {
            const AppTheme::TapColours &tap = theme.tap(in);
            pair(in ? u"check-in label"_s : u"check-out label"_s, tap.label, over(tap.fill, surface), 4.5);
        }
        using Number = PickerDayLook::Number;
        pair(u"picker plain"_s, theme.pickerNumber(Number::Plain), surface, 4.5);
        pair(u"picker selected"_s, theme.pickerNumber(Number::Selected), theme.picker.selectedFill, 4.5);
        pair(u"picker today"_s, theme.pickerNumber(Number::Today), theme.picker.todayFill, 4.5);
        // The other-month number is translucent, so it is composited onto the surface first.
        // Otherwise contrast() would measure its opaque RGB.
        pair(u"picker other month"_s, over(theme.pickerNumber(Number::OtherMonth), surface), surface, 4.5);
        pair(u"summary note"_s, theme.summaryNote.text, over(theme.summaryNote.fill, surface), 4.5);
        pair(u"summary warning"_s, theme.summaryWarning.text, over(theme.summaryWarning.fill, surface), 4.5);
    }
    void highContrastReadsAtAA()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, least);
        const double ratio = contrast(text, background);
        // Prints both colours and the actual ratio, so a failing row shows how far short it falls.
        if (ratio < least)
            qWarning("%s on %s: %.2f", qPrintable(text.name()), qPrintable(background.name()), ratio);
        QVERIFY(ratio >= least);
    }

    void contrastRatioOfKnownPairs()
    {
        // Multiplying by ten and rounding turns the ratios into whole numbers: 21 becomes 210 and
        // 1 becomes 10, avoiding floating-point comparisons.
        QCOMPARE(qRound(contrast(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(qRound(contrast(Qt::white, Qt::white) * 10), 10);
        // The standard green under white words is why the high-contrast palette exists.
        QVERIFY(contrast(Qt::white, QColor(0x4C, 0xAF, 0x50)) < 3.0);
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
