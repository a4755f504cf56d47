/*
 * Derives the labels, enabled flags and busy marks of the pair: the running action shows busy and
 * disabled, and no button is enabled while anything runs or the lock is pending.
 */
#include "calendar/attendancebuttons.h"

AttendanceButtons AttendanceButtons::forState(AttendanceButtonState state, Running running, bool locked)
{
    const bool idle = running == Running::Nothing && !locked;
    // Both checked-in states show Check In as done and leave it disabled, since it is enabled only
    // in canCheckIn.
    const bool checkedIn =
        state == AttendanceButtonState::canCheckOut || state == AttendanceButtonState::checkedInTooRecent;
    AttendanceButtons buttons;
    if (running == Running::CheckIn)
        buttons.checkIn = {QStringLiteral("Checking In..."), false, true};
    else
        buttons.checkIn = {checkedIn ? QStringLiteral("Checked In ✓") : QStringLiteral("Check In"),
                           idle && state == AttendanceButtonState::canCheckIn, false};
    if (running == Running::CheckOut)
        buttons.checkOut = {QStringLiteral("Checking Out..."), false, true};
    else
        buttons.checkOut = {QStringLiteral("Check Out"), idle && checkedIn, false};
    if (state == AttendanceButtonState::checkedInTooRecent)
        buttons.hint = QStringLiteral("⏱ Check Out available after 30 minutes");
    return buttons;
}
