#pragma once

// What a day is, as the calendar's panels tell it (grid cell, its markers, the day's pill and
// notes, the legend); the theme gives each its colours.
enum class DayState {
    None, // no verdict: the cell is plain, the pill and a marker neutral
    Selected,
    Leave,
    Holiday,
    AlternateOff,
    WeeklyOff,
    Present,
    Absent,
    MissingCheckOut,
};
