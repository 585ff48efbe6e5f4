#include "core/keyboard.h"

#include <windows.h>

namespace darvel {

void switchKeyboardLayout(KeyboardLayout layout) {
    // Windows names a layout by its identifier: Arabic (Egypt's default) or English (United States),
    // made the thread's layout at once. A layout that is not installed leaves the current one active.
    const wchar_t* id = layout == KeyboardLayout::Arabic ? L"00000401" : L"00000409";
    LoadKeyboardLayoutW(id, KLF_ACTIVATE);
}

} // namespace darvel
