/*
 * Switching does nothing here: the active keyboard layout stays unchanged.
 */
#include "core/keyboard.h"

namespace darvel {

void switchKeyboardLayout(KeyboardLayout) {}

} // namespace darvel
