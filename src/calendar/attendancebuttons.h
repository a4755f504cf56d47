#pragma once

#include "workday/workday.h"

#include <QString>

// What the check-in / check-out pair shows, from the page's state.
struct AttendanceButtons
{
    struct Button
    {
        QString label;
        bool enabled = false;
        bool busy = false; // a small progress circle in place of the icon
    };

    using Running = Workday::Running;

    Button checkIn;
    Button checkOut;
    // "⏱ Check Out available after 30 minutes" under the pair, or empty.
    QString hint;

    // locked: a check-out is done and the lock screen is about to follow.
    static AttendanceButtons forState(AttendanceButtonState state, Running running, bool locked);
};
