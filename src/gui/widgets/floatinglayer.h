#pragma once

class QWidget;

// Messages that float above everything else in their window: the message bar and the notice
// banner. A dialog or overlay opened after one keeps it on top and does not make it inert, so a
// message raised while a dialog is up is seen, and a click can still dismiss it.
namespace FloatingLayer {
// Marks a child of the window as floating.
void add(QWidget *widget);
bool contains(const QWidget *widget);
// Raises the floating children of the window above its other children.
void raiseAbove(QWidget *window);
} // namespace FloatingLayer
