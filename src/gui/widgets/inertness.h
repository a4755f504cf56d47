#pragma once

class QWidget;

// Makes a widget and everything in it take no input of any kind while a dialog or another
// screen is over it: no click, no key, and no action of assistive technology (a screen reader,
// voice control, automation), which Qt refuses for disabled widgets. It is disabled while one
// or more layers hold it and enabled again when the last one lets go. A widget that was
// disabled for reasons of its own is left alone.
namespace Inertness {
void hold(QWidget *widget);
void release(QWidget *widget);
} // namespace Inertness
