/*
 * Turns the current AppTheme into a single Qt style sheet string. Each helper below returns the
 * rules for one area. Most helpers fill in colours through numbered QString::arg placeholders,
 * while controlRules swaps in named {token} values. Loops add one attribute-selector rule for each
 * index of the theme's severity, day and counter lists, so a view picks a colour by setting a
 * property to that index. QColor::name() gives #rrggbb and drops alpha, so translucent colours are
 * written with QColor::HexArgb. AppTheme::styleSheet joins the pieces in a fixed order, and that
 * order decides the winner between matching rules of equal specificity.
 */
#include "gui/theme/apptheme.h"

#include <QString>

// The application's one style sheet, grouped by widget kind and by screen. Views keep only their
// object names and the properties a look is keyed on (AppTheme::setLook); every size, font,
// border and colour is here. A rule needs an #id where it must win over a role's look.
namespace {
// Forwards to AppTheme::css so that the long .arg lists below stay short; the text it produces is
// whatever AppTheme::css returns.
QString css(const QColor &colour)
{
    return AppTheme::css(colour);
}

// A colour at a fraction of opacity, as "#aarrggbb".
QString faded(QColor colour, double opacity)
{
    // setAlphaF replaces the colour's alpha rather than scaling it, so an opaque and a
    // half-transparent colour both come out at the given opacity. For example, 0.06 becomes an
    // alpha of about 15 out of 255, and HexArgb keeps that alpha in the name.
    colour.setAlphaF(static_cast<float>(opacity));
    return colour.name(QColor::HexArgb);
}

// Buttons by role, check boxes, text fields and scroll bars.
QString controlRules(const AppTheme &theme)
{
    // The tonal role's fill is the primary colour at 10 % opacity: qRound(255 * 0.10) is
    // qRound(25.5), which is 26. It is written with HexArgb further down so that this alpha
    // survives.
    QColor tonal = theme.primary;
    tonal.setAlpha(qRound(255 * 0.10));
    // A transparent border of the ring's width in every state keeps the size the same when
    // the ring appears; the background is drawn beneath the border.
    QString sheet = QStringLiteral(
        // The ring replaces the style's own dotted focus rectangle.
        "QPushButton[role], QToolButton[role], QCheckBox { outline: none; }"
        "QPushButton[role] { border: 2px solid transparent; }"
        "QPushButton[role=\"filled\"] { background: {primary}; color: {onFill}; font-weight: bold;"
        " font-size: 15px; border-radius: 8px; }"
        "QPushButton[role=\"filled\"]:disabled { background: {disabledPrimary}; }"
        "QPushButton[role=\"text\"] { color: {primary}; background: transparent; border-radius: 6px;"
        " padding: 4px 8px; }"
        "QPushButton[role=\"success\"], QPushButton[role=\"error\"] { color: {onFill}; font-weight: bold;"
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
        " padding: 0px; background: {card}; font-size: 15px; }"
        "FloatingLabelField:focus { border: 2px solid {ring}; }"
        // On the line edit itself: a field asks for its password character while still being built.
        "QLineEdit { lineedit-password-character: 8226; }"
        // Scroll bars: a handle clearly darker than its track.
        "QScrollBar { background: {track}; border: none; margin: 0px; }"
        "QScrollBar:vertical { width: 12px; } QScrollBar:horizontal { height: 12px; }"
        "QScrollBar::handle { background: {handle}; border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 24px; } QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: {handleActive}; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: "
        "none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
    // Each named token may appear several times in the sheet, and one entry fills all of its
    // places; {ring}, for instance, is used by five focus rules. {disabledPrimary} is
    // primary.lighter(130), a 30 % brighter primary. {labelRoom} is a number, because the sheet
    // writes its px unit itself.
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("{primary}"), theme.primary.name()},
        {QStringLiteral("{disabledPrimary}"), theme.primary.lighter(130).name()},
        {QStringLiteral("{success}"), theme.severity(Severity::Success).name()},
        {QStringLiteral("{error}"), theme.severity(Severity::Error).name()},
        {QStringLiteral("{ring}"), theme.focusRing.name()},
        {QStringLiteral("{ringOnFill}"), theme.focusRingOnFill.name()},
        {QStringLiteral("{tonal}"), tonal.name(QColor::HexArgb)},
        {QStringLiteral("{labelRoom}"), QString::number(AppTheme::fieldLabelRoom)},
        {QStringLiteral("{outline}"), theme.outline.name()},
        {QStringLiteral("{onFill}"), theme.onFill.name()},
        {QStringLiteral("{card}"), theme.card.name()},
        {QStringLiteral("{track}"), theme.surfaceContainer.name()},
        {QStringLiteral("{handle}"), theme.outline.name()},
        {QStringLiteral("{handleActive}"), theme.onSurfaceVariant.name()},
    };
    // The braces are part of each token, so replacing {ring} leaves {ringOnFill} untouched,
    // whichever is replaced first. Any token not in the table stays in the sheet as literal text.
    for (const auto &[token, value] : values)
        sheet.replace(token, value);
    return sheet;
}

// Widgets every screen uses: cards, the fitting scroll area, the message bar.
QString widgetRules(const AppTheme &theme)
{
    // A fitting area and its content are see-through, its scroll bar thin and without a track.
    return QStringLiteral(
               "Card { background: %1; border-radius: 16px; }"
               "FittingScrollArea, FittingScrollArea QScrollArea, FittingScrollArea > QWidget > QWidget,"
               " FittingScrollArea QScrollArea > QWidget > QWidget { background: transparent; }"
               "FittingScrollArea QScrollBar:vertical { width: 8px; background: transparent; margin: 12px "
               "2px; }"
               "FittingScrollArea QScrollBar::handle:vertical { background: %2; border-radius: 2px;"
               " min-height: 24px; }"
               "FittingScrollArea QScrollBar::add-line, FittingScrollArea QScrollBar::sub-line { height: 0; }"
               "FittingScrollArea QScrollBar::add-page, FittingScrollArea QScrollBar::sub-page"
               " { background: none; }"
               // Dark words on a light message, white on the rest.
               "#messageBarText { color: %3; } #messageBarText[light=\"true\"] { color: %4; }")
        .arg(css(theme.card), css(theme.scrollHandle), css(theme.onFill), css(theme.textStrong));
}

// The calendar page: header, panels, today's table, the day's details, the summary, the legend.
QString calendarRules(const AppTheme &theme)
{
    // #weekdayName and #checkOutHint share %3, and the two forgotten check-out texts share %4. The
    // notice box uses the error colour at 6 % opacity for its fill and 30 % for its border, both
    // through faded so the alpha is kept.
    QString sheet =
        QStringLiteral(
            "#calendarHeader { background: %1; border-bottom: 1px solid %2; }"
            "#calendarScroll, #calendarScroll QScrollArea, #calendarColumn { background: transparent; }"
            "#monthTitle { font-size: 18px; font-weight: bold; }"
            "#weekdayName { color: %3; font-weight: 600; font-size: 12px; }"
            "#todayHeading, #summaryHeading, #dayDetailsDate { font-weight: bold; font-size: 15px; }"
            "#checkOutHint { color: %3; font-size: 12px; }"
            "#networkPillText { font-size: 12px; font-weight: bold; }"
            "#monthLoadText { color: %4; }"
            "#forgottenCheckOutText { color: %4; font-weight: 500; }"
            "#forgottenCheckOutNotice { background: %5; border: 1px solid %6; border-radius: 12px; }")
            .arg(css(theme.card), css(theme.divider), css(theme.textSubtle), theme.onSurface.name(),
                 faded(theme.error, 0.06), faded(theme.error, 0.3));
    // One rule per entry of theme.severities, keyed by its index. A pill text whose severity
    // property reads as 2 takes severities[2]'s colour. The first .arg(int) fills %1 and the next
    // call fills the remaining %2.
    for (int severity = 0; severity < int(theme.severities.size()); ++severity)
        sheet += QStringLiteral("#networkPillText[severity=\"%1\"] { color: %2; }")
                     .arg(severity)
                     .arg(theme.severities[severity].name());
    // The check-in and check-out buttons: white on their colour, grey when they cannot be pressed.
    const std::pair<QString, QColor> taps[] = {
        {QStringLiteral("#checkInButton"), theme.severity(Severity::Success)},
        {QStringLiteral("#checkOutButton"), theme.severity(Severity::Error)}};
    // Each button's rules are followed by AppTheme::focusRingRules for its id, using the on-fill
    // ring 3 pixels wide. %5 appears before %3 in the text, but multi-argument arg fills
    // placeholders by their number, not by their position.
    for (const auto &[id, colour] : taps)
        sheet += QStringLiteral("%1 { background: %2; color: %5; font-weight: bold; font-size: 15px;"
                                " border-radius: 8px; padding: 0 9px; }"
                                "%1:disabled { background: %3; color: %4; }")
                     .arg(id, colour.name(), css(theme.divider), css(theme.textHint), css(theme.onFill)) +
                 AppTheme::focusRingRules(id, theme.focusRingOnFill, 3);
    // %3, the leave chip fill, serves both the task board chip and the leave request button, and
    // %6 gives both of them their text colour. The leave button's focus ring is added afterwards,
    // 2 pixels wide in the plain ring colour.
    sheet += QStringLiteral(
                 // The sync banner and the absence warning.
                 "#syncBanner, #absenceWarning { background: %1; border-radius: 12px; }"
                 "#syncBannerText { color: %2; font-weight: 600; }"
                 "#syncBannerDiagnostic { color: %2; font-size: 12px; }"
                 "#syncNowButton { color: %2; font-weight: bold; border: none; padding: 6px 10px; }"
                 // The task board chip and the annual leave panel.
                 "#taskBoardButton { background: %3; border: 1px solid %4; border-radius: 8px; }"
                 "#taskBoardButton:focus { border: 2px solid %5; }"
                 "#taskBoardText { color: %6; font-weight: 600; }"
                 "#annualLeaveTitle { font-weight: bold; font-size: 14px; }"
                 "#leaveRequestButton { color: %6; background: %3; border-radius: 10px; padding: 1px 4px;"
                 " font-size: 12px; font-weight: 600; }"
                 "#leaveStale { color: %7; font-size: 12px; }")
                 .arg(css(theme.late.warningFill), css(theme.late.warningText), css(theme.leave.chipFill),
                      css(theme.leave.chipBorder), theme.focusRing.name(), css(theme.leave.accentDeep),
                      theme.error.name()) +
             AppTheme::focusRingRules(QStringLiteral("#leaveRequestButton"), theme.focusRing, 2);
    // Today's table: a dot in the tap's colour, greyed while the row is only a placeholder.
    sheet += QStringLiteral("#todayMarker { border-radius: 5px; }"
                            "#todayMarker[tap=\"in\"] { background: %1; }"
                            "#todayMarker[tap=\"out\"] { background: %2; }"
                            "#todayMarker[tap=\"muted\"] { background: %3; }"
                            "#todayLabel { color: %4; font-size: 12px; }"
                            "#todayLabel[muted=\"true\"] { color: %5; }"
                            "#todayValue { color: %4; font-weight: 600; font-size: 12px; }"
                            "#todayValue[muted=\"true\"] { color: %3; }")
                 .arg(css(theme.checkIn.dot), css(theme.checkOut.dot), css(theme.textFaint),
                      css(theme.tableText), css(theme.textHint));
    // The day's details: its status pill and notes by the day's state, its records by tap.
    sheet += QStringLiteral("#dayStatus { font-weight: bold; border-radius: 10px; padding: %1px 12px; }"
                            "#dayNote { border-radius: 8px; } #dayNoteText { font-weight: 500; }"
                            "#timeRecord { border-radius: 8px; } #timeRecordName { font-weight: 600; }"
                            "#timeRecordTime, #timeRecordsHeading { font-weight: bold; }"
                            "#noTimeRecords { color: %2; font-style: italic; }")
                 .arg(AppTheme::pillPadding)
                 .arg(css(theme.textHint));
    // One set of three rules per entry of theme.days, keyed by its index. A day property of 0
    // picks days[0]'s colours for the status pill, the note box and the note text together, so all
    // three always show the same day state.
    for (int state = 0; state < int(theme.days.size()); ++state) {
        const AppTheme::DayColours &day = theme.days[state];
        sheet += QStringLiteral("#dayStatus[day=\"%1\"] { color: %2; background: %3; }"
                                "#dayNote[day=\"%1\"] { background: %4; border: 1px solid %5; }"
                                "#dayNoteText[day=\"%1\"] { color: %6; }")
                     .arg(QString::number(state), css(day.pillText), css(day.pillFill), css(day.noteFill),
                          css(day.noteBorder), css(day.noteText));
    }
    // Two passes, first for "in" and then for "out". theme.tap(in) supplies the colours, and a
    // record's tap property has to read exactly "in" or "out", the same words #todayMarker uses.
    for (const bool in : {true, false}) {
        const AppTheme::TapColours &tap = theme.tap(in);
        sheet += QStringLiteral("#timeRecord[tap=\"%1\"] { background: %2; border: 1px solid %3; }"
                                "#timeRecordName[tap=\"%1\"] { color: %4; }")
                     .arg(in ? QStringLiteral("in") : QStringLiteral("out"), css(tap.fill), css(tap.border),
                          css(tap.label));
    }
    // The monthly summary: a badge and a bar in each counter's colour.
    sheet += QStringLiteral(
                 "#counterBadge { border-radius: 6px; } #counterValue { font-weight: bold; }"
                 "#counterBar { background: %1; border: none; }"
                 "#summaryFooter { background: %2; border-radius: 6px; padding: 8px; font-weight: 600; }"
                 "#summaryMessage { border-radius: 8px; padding: 12px; }")
                 .arg(css(theme.track), css(theme.quietFill));
    // Each counter index gets a badge in its colour at alpha 26 (qRound(25.5)), kept through
    // HexArgb, and a bar whose ::chunk, the filled part, is in the full colour. The plain
    // #counterBar rule above supplies the track behind it.
    for (int counter = 0; counter < int(theme.counters.size()); ++counter) {
        const QColor colour = theme.counters[counter];
        sheet +=
            QStringLiteral("#counterBadge[counter=\"%1\"] { background: %2; }"
                           "#counterBar[counter=\"%1\"]::chunk { background: %3; }")
                .arg(QString::number(counter),
                     AppTheme::withAlpha(colour, qRound(255 * 0.10)).name(QColor::HexArgb), colour.name());
    }
    // Rules for both values of the warning property, written as the strings "true" and "false"
    // that a boolean property reads as. false selects summaryNote's colours and true selects
    // summaryWarning's.
    for (const bool warning : {false, true}) {
        const AppTheme::NoticeColours &notice = warning ? theme.summaryWarning : theme.summaryNote;
        sheet += QStringLiteral(
                     "#summaryMessage[warning=\"%1\"] { background: %2; border: 1px solid %3; color: %4; }")
                     .arg(warning ? QStringLiteral("true") : QStringLiteral("false"), css(notice.fill),
                          css(notice.border), css(notice.text));
    }
    // The calendar guide.
    sheet += QStringLiteral("#colourLegend { border-radius: 12px; }"
                            "#legendHeading { font-size: 16px; font-weight: bold; color: %1; }"
                            "#legendDivider { color: %2; }"
                            "#legendLabel { font-size: 14px; font-weight: 500; }")
                 .arg(css(theme.leave.accent), css(theme.divider));
    return sheet;
}

// Dialogs: the cards of the overlays and the alert, their titles and texts.
QString dialogRules(const AppTheme &theme)
{
    // Primary as plain #rrggbb goes to %4 for both the settings and about titles and the proxy
    // sign-in title. %5 (onSurfaceVariant) is shared by the section headings and the no-tray note,
    // and %8 by the about labels and the proxy note.
    const QString primary = theme.primary.name();
    return QStringLiteral(
               "#overlayCard, #alertCard { background: %1; border-radius: 20px; }"
               "#checkOutOverlay #overlayCard { border-radius: 16px; }"
               "#alertTitle { font-size: 20px; font-weight: bold; color: %2; }"
               "#alertText { font-size: 15px; color: %3; }"
               "#settingsTitle, #aboutTitle { font-size: 20px; font-weight: bold; color: %4; }"
               "#settingsSection { font-size: 13px; font-weight: bold; color: %5; padding-top: 6px; }"
               "#noTrayNote { font-size: 12px; color: %5; }"
               "#settingsError { font-size: 13px; color: %6; }"
               "#aboutNotice { color: %7; }"
               "#aboutLabel { color: %8; font-weight: 600; }"
               "#proxySignInTitle { font-size: 17px; font-weight: bold; color: %4; }"
               "#proxySignInNote { color: %8; }"
               "#proxySignInButton { padding: 8px 22px; }")
        .arg(css(theme.card), css(theme.textStrong), css(theme.textBody), primary,
             theme.onSurfaceVariant.name(), theme.error.name(), theme.confirmation.name(),
             theme.secondaryText.name());
}

// The calendar's dialogs: the countdown before an early check-out, and the overlay after it.
QString checkOutRules(const AppTheme &theme)
{
    // %1, plain primary, colours the title, the progress chunk and the time-out button's text,
    // while the button's fill is primary at alpha 26. Placeholders are read as whole numbers, so
    // %14 is its own argument (textHint again, like %6), not %1 followed by a 4.
    const QString primary = theme.primary.name();
    return QStringLiteral(
               "#timeOutTitle { font-size: 20px; font-weight: bold; color: %1; }"
               "#timeOutCountdown { font-size: 18px; font-weight: bold; }"
               "#timeOutBefore { font-size: 16px; }"
               "#timeOutMessage { font-size: 14px; font-style: italic; color: %2; }"
               "#timeOutProgress { background: %3; border: none; border-radius: 3px; }"
               "#timeOutProgress::chunk { background: %1; border-radius: 3px; }"
               "#timeOutButton { background: %4; color: %1; border: none; border-radius: 15px;"
               " padding: 8px 18px; font-weight: bold; }"
               "#escapeTitle { font-size: 18px; font-weight: bold; color: %5; }"
               "#escapeMessage { font-size: 14px; } #escapeCoffee { font-size: 24px; }"
               "#escapeCost { font-size: 11px; font-style: italic; color: %14; }"
               // The ring is one pixel wider than the grey outline; the padding gives it that pixel.
               "#stayButton { outline: none; border: 1px solid %6; border-radius: 8px; padding: 8px;"
               " background: %7; }"
               "#stayButton:focus { border: 2px solid %8; padding: 7px; }"
               "#stayButton:disabled { color: %9; border-color: %10; }"
               "#letMeOutButton { background: %11; color: %12; border-radius: 8px; padding: 6px;"
               " font-weight: bold; }"
               "#letMeOutButton:disabled { background: %13; }")
               .arg(primary, css(theme.secondaryText), css(theme.track),
                    AppTheme::withAlpha(theme.primary, qRound(255 * 0.10)).name(QColor::HexArgb),
                    css(theme.leave.accent), css(theme.textHint), css(theme.card), theme.focusRing.name(),
                    css(theme.textFaint), css(theme.divider), css(theme.leaveNow), css(theme.onFill),
                    css(theme.disabledFill), css(theme.textHint)) +
           AppTheme::focusRingRules(QStringLiteral("#letMeOutButton"), theme.focusRingOnFill, 2);
}

// The login page, the lock page and the identity question.
QString signInRules(const AppTheme &theme)
{
    // The login error box and #errorLabel take %6, the Error severity colour, while the field
    // errors in %4 use theme.error. %10, the PartialSuccess severity, marks both offline texts.
    // The top bar is primary at alpha 31, which is qRound(30.6).
    const QString error = theme.severity(Severity::Error).name();
    const QString partial = theme.severity(Severity::PartialSuccess).name();
    return QStringLiteral(
               "#loginTopBar { background: %1; }"
               "#loginTitle { font-size: 24px; font-weight: bold; color: %2; }"
               "#loginSubtitle { font-size: 16px; color: %3; }"
               "#employeeIdError, #passwordError { color: %4; font-size: 12px; padding-left: 12px; }"
               "#errorBox { background: %5; color: %6; border: 1px solid %7; border-radius: 8px; padding: "
               "10px; }"
               "#welcomeLabel { font-size: 20px; font-weight: bold; color: %8; }"
               "#lockExplanation { font-size: 14px; color: %9; }"
               "#errorLabel { color: %6; font-size: 13px; }"
               "#offlineText { color: %10; font-size: 13px; }"
               "#connectionProblemLabel { color: %10; font-size: 12px; }"
               "#identityCard { background: %11; border-radius: 24px; }"
               "#identityGreeting { font-size: 24px; font-weight: bold; color: %8; }"
               "#identityMessage { font-size: 16px; color: %12; }"
               "#identityVerify { font-size: 13px; color: %13; }"
               "#identityTime { font-size: 12px; color: %14; }")
        .arg(AppTheme::withAlpha(theme.primary, qRound(255 * 0.12)).name(QColor::HexArgb),
             theme.primary.name(), css(theme.textSubtle), theme.error.name(), css(theme.errorFill), error,
             css(theme.errorBorder), css(theme.textStrong), css(theme.secondaryText), partial,
             css(theme.card), css(theme.textBody), css(theme.textHint), css(theme.textFaint));
}

// The late reason screen and its submit button.
QString lateRules(const AppTheme &theme)
{
    // onSurface, as %4, colours both the title and the reason label. %10 (primary) is both the
    // reason field's focus border and the submit button's fill, and hovering darkens that fill
    // with darker(110).
    const QString onSurface = theme.onSurface.name();
    return QStringLiteral(
               "#lateReasonScroll, #lateReasonScroll QScrollArea, #lateReasonColumn { background: "
               "transparent; }"
               // A circle: half the badge's 80 pixels.
               "#lateBadge { background: %1; border: 2px solid %2; border-radius: %3px; }"
               "#lateTitle { font-size: 22px; font-weight: bold; color: %4; }"
               "#latenessPill { background: %5; border: 1px solid %6; border-radius: 14px; padding: 6px 16px;"
               " color: %7; font-size: 13px; font-weight: 600; }"
               "#dismissNote { font-size: 11px; font-style: italic; color: %8; }"
               "#reasonLabel { font-size: 14px; font-weight: 600; color: %4; }"
               "#reasonField { background: %9; border: 1px solid transparent; border-radius: 8px; padding: "
               "6px;"
               " font-size: 14px; }"
               "#reasonField:focus { border: 2px solid %10; }"
               "#reasonCounter { font-size: 12px; color: %11; }"
               "#reasonError { font-size: 12px; color: %12; }"
               "#submitReasonButton { background: %10; border: none; border-radius: 8px; }"
               "#submitReasonButton:hover { background: %13; }"
               "#submitReasonButton:disabled { background: %14; }"
               "#submitReasonFaces, #submitReasonFaces * { background: transparent; }"
               "#submitReasonText { color: %15; font-size: 15px; font-weight: 600; }"
               // White at 70 %.
               "#submitReasonValidating { color: %16; font-size: 11px; }")
        .arg(css(theme.late.badgeFill), css(theme.late.badgeRing), QString::number(40), onSurface,
             css(theme.late.pillFill), css(theme.late.pillBorder), css(theme.late.pillText),
             css(theme.textHint), theme.surfaceContainer.name(), theme.primary.name(),
             theme.onSurfaceVariant.name(), theme.severity(Severity::Error).name(),
             theme.primary.darker(110).name(), theme.late.submitDisabled.name(), css(theme.onFill),
             css(theme.late.submittingText));
}

// The task board screen (drawn by its module, in this same application).
QString taskBoardRules(const AppTheme &theme)
{
    // The loading bar has no border and a transparent track, so only its filled chunk shows, in
    // the task bar's action colour, under text coloured like the task bar's title.
    return QStringLiteral("#taskBoardMessage { color: %1; font-size: 15px; }"
                          "#taskBoardLoading { border: none; background: transparent; }"
                          "#taskBoardLoading::chunk { background: %2; }")
        .arg(css(theme.taskBarTitle), theme.taskBarAction.name());
}

// The leave request dialog, its form's fields and its date picker.
QString leaveRules(const AppTheme &theme)
{
    const AppTheme::LeaveColours &leave = theme.leave;
    // Builds a qlineargradient value from the top-left corner (stop 0) to the bottom-right corner
    // (stop 1) of the widget it is drawn on. It is used for both the leave dialog's card and the
    // date picker's card.
    const auto gradient = [](const QColor &top, const QColor &bottom) {
        return QStringLiteral("qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 %1, stop: 1 %2)")
            .arg(css(top), css(bottom));
    };
    // %4 (leave.ink) is both the title colour and the later button's text. %10 (leave.accent) is
    // the submit button's fill and border and also the later button's focus ring, and the disabled
    // submit button turns its fill and border to accentSoft together.
    QString sheet =
        QStringLiteral(
            "#leaveRequestDialog #overlayCard { border-radius: 24px; background: %1; }"
            "#leaveDivider { background: %2; }"
            "#leaveEmoji { font-size: 24px; background: %3; border-radius: 12px; }"
            "#leaveTitle { font-size: 22px; font-weight: bold; color: %4; }"
            "#leaveCloseButton { outline: none; border: none; border-radius: 18px; padding: 6px; }"
            "#leaveCloseButton:hover, #leaveCloseButton:focus { background: %5; }"
            "#leaveInfoBox { background: %6; border: 1px solid %7; border-radius: 12px; }"
            "#leaveInfoText { color: %8; font-size: 13px; }"
            "#leaveDaysField { border: none; background: transparent; font-size: 15px; }"
            "#leaveReasonField { background: transparent; font-size: 14px; }"
            "#leaveLaterButton { outline: none; color: %4; background: transparent; border: 2px solid %9;"
            " border-radius: 14px; padding: 12px; font-size: 14px; font-weight: 600; }"
            "#leaveLaterButton:focus { border-color: %10; }"
            "#leaveLaterButton:disabled { color: %11; }"
            "#leaveSubmitButton { outline: none; color: %12; background: %10; border: 2px solid %10;"
            " border-radius: 14px; padding: 12px; font-size: 14px; font-weight: bold; }"
            "#leaveSubmitButton:focus { border-color: %13; }"
            "#leaveSubmitButton:disabled { background: %14; border-color: %14; }")
            .arg(gradient(leave.gradientTop, leave.gradientBottom), css(leave.divider), css(leave.glassLight),
                 css(leave.ink), css(leave.glass), css(leave.infoFill), css(leave.infoBorder),
                 css(leave.infoText), css(theme.card), css(leave.accent), css(theme.textHint),
                 css(theme.onFill), css(leave.accentDeep), css(leave.accentSoft));
    // The form's fields; a date box's words are grey until a day is chosen. Keyed on names: a
    // property on a broad type (QWidget, QLabel) is looked up on every widget of that type.
    sheet +=
        QStringLiteral(
            "#leaveDaysBox, #leaveReasonBox { background: %1; border-radius: 16px; }"
            "#leaveCaption { font-size: 12px; color: %2; background: transparent; }"
            "#leaveDaysError, #leaveReasonError { font-size: 12px; color: %3; padding-left: 14px; }"
            "DateBox { outline: none; background: %1; border: 2px solid transparent; border-radius: 16px; }"
            "DateBox:focus { border-color: %4; }"
            "#dateBoxCaption { font-size: 13px; font-weight: 600; color: %5; }"
            "#leaveFromBoxText[placeholder=\"true\"], #leaveToBoxText[placeholder=\"true\"]"
            " { font-size: 14px; color: %6; }"
            "#leaveFromBoxText[placeholder=\"false\"], #leaveToBoxText[placeholder=\"false\"]"
            " { font-size: 15px; font-weight: bold; color: %7; }"
            "#leaveRangeBox { border-radius: 12px; border: 1px solid %8; background: %9; }"
            "#leaveRangeBox[mismatch=\"true\"] { border-color: %10; background: %11; }"
            "#leaveRangeText[mismatch=\"false\"] { color: %12; font-weight: 600; }"
            "#leaveRangeText[mismatch=\"true\"] { color: %13; font-weight: 600; }"
            "#leaveRemaining[warning=\"true\"], #leaveDialogRemaining[warning=\"true\"]"
            " { color: %14; font-weight: 600; }"
            "#notificationText { color: %15; font-size: 14px; }")
            .arg(css(leave.glass), css(leave.label), css(theme.fieldError), css(leave.accent), css(leave.ink),
                 css(theme.textHint), css(theme.textStrong), css(leave.rangeBorder), css(leave.rangeFill),
                 css(leave.mismatchBorder), css(leave.mismatchFill), css(leave.rangeText),
                 css(leave.mismatchText), theme.warning.name(), css(theme.onFill));
    // The date picker.
    sheet +=
        QStringLiteral(
            "#datePicker #overlayCard { border-radius: 20px; background: %1; }"
            "#pickerHeader, #pickerMonthBar { background: %2; border-radius: 12px; }"
            "#pickerIconBox { background: %3; border-radius: 10px; }"
            "#pickerPrevious, #pickerNext { outline: none; border: none; border-radius: 16px; padding: 4px; }"
            "#pickerPrevious:hover, #pickerPrevious:focus, #pickerNext:hover, #pickerNext:focus"
            " { background: %4; }"
            "#pickerTitle { font-size: 14px; color: %5; background: transparent; }"
            "#pickerSelection { font-size: 20px; font-weight: bold; color: %6; background: transparent; }"
            "#pickerMonth { font-size: 18px; font-weight: bold; color: %6; background: transparent; }"
            "#pickerWeekDay { font-size: 14px; font-weight: bold; color: %5; }"
            "#pickerCancel { outline: none; color: %3; background: transparent; border: 1px solid %3;"
            " border-radius: 10px; padding: 10px; font-weight: 600; }"
            "#pickerCancel:focus { border: 2px solid %5; }"
            "#pickerOk { outline: none; color: %7; background: %3; border: none; border-radius: 10px;"
            " padding: 10px; font-weight: 600; }"
            "#pickerOk:focus { background: %8; }")
            .arg(gradient(leave.pickerTop, leave.pickerBottom), css(leave.glassStrong), css(leave.purple),
                 css(theme.picker.hoverFill), css(leave.purpleDeep), css(leave.ink), css(theme.onFill),
                 css(leave.accentDeep));
    // The dialog, form and picker pieces are joined in that order. Only the #datePicker and
    // #leaveRequestDialog prefixes tell the two #overlayCard rules apart from the general one in
    // dialogRules.
    return sheet;
}
} // namespace

QString AppTheme::styleSheet()
{
    // Reads current() on every call, so the sheet reflects whichever theme is current at that
    // moment. Among matching rules of equal specificity the later one wins, so moving a helper in
    // this sum can change the look.
    const AppTheme &theme = current();
    return controlRules(theme) + widgetRules(theme) + dialogRules(theme) + signInRules(theme) +
           calendarRules(theme) + checkOutRules(theme) + lateRules(theme) + leaveRules(theme) +
           taskBoardRules(theme);
}
