#pragma once

namespace darvel {

enum class KeyboardLayout { Arabic, English };
// Locks the keyboard to the matching layout among those the X11 desktop already has; does nothing
// when the desktop has no such layout, is not X11, or when the X library is not present.
void switchKeyboardLayout(KeyboardLayout layout);

} // namespace darvel
