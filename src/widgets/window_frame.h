#pragma once
// What the program's windows show in their frames: the program's mark as their icon (a white cross on a
// rounded green square, as the desktop entry's picture draws it, drawn here so that no picture file or
// image plugin is needed), and a width that leaves the title whole on the title bar beside its buttons.

#include <QIcon>

class QString;

namespace darvel {

QIcon ProgramIcon();
// The width a window needs for `title` to show whole on its title bar: the text in a bold face and the
// room of the bar's icon and buttons.
int TitleBarWidth(const QString& title);
// Widens a window narrower than its title needs as it opens, every window of the program from now on.
void FitWindowsToTheirTitles();
// Gives every window of the program the mark as its icon (drawn now: once the main window is up).
void UseProgramIcon();

} // namespace darvel
