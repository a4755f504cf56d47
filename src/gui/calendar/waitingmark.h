#pragma once

class QBoxLayout;
class QWidget;

// Marks a tap line as still waiting to be sent: a clock-and-arrow icon at the end of its layout,
// the words in its accessible name, and a tooltip that says what it means.
void markWaiting(QWidget &line, QBoxLayout &layout, int iconSize);
