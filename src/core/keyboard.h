#pragma once
// The keyboard layout the pharmacist types in. One implementation per platform, chosen at build time:
// keyboard_xkb.cpp (X11) and keyboard_windows.cpp.

namespace darvel {

enum class KeyboardLayout { Arabic, English };
// Makes the matching layout the active one. On X11 only a layout the desktop already has is used
// (nothing happens when it has none, is not X11, or the X library is not present); on Windows the
// layout is loaded and activated when it is installed.
void switchKeyboardLayout(KeyboardLayout layout);

} // namespace darvel
