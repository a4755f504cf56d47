#pragma once

class QKeyEvent;
class QWidget;

namespace ButtonKeys {
// Enter and Return press the focused button inside scope, as Space does: Qt's buttons take
// only Space outside a QDialog. Returns whether the key was used.
bool pressFocusedButton(const QWidget &scope, const QKeyEvent &event);
} // namespace ButtonKeys
