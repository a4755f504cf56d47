#pragma once

// Qt's own accessible interface of a scroll area reads its children by index without a range
// check. Its children (the viewport, the scroll bars while shown, the corner widget) change
// whenever a scroll bar comes or goes, so a screen reader that asks for a child it counted a
// moment before reads past the list and the app crashes. install() puts an interface that
// checks every index in its place for every scroll area made afterwards: call it once the
// QApplication exists and before the window is built. Calling it again does nothing.
namespace ScrollAreaAccessible {
void install();
}
