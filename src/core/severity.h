#pragma once

// How an outcome weighs where it is told (message bars, banners, the network pill). Logic says
// which; the GUI's theme gives each its colour.
enum class Severity {
    Neutral, // the message bar's own colour
    Success,
    PartialSuccess,
    PartialError,
    Error,
};
