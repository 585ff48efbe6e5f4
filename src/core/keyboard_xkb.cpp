/*
 * Switches the X11 keyboard to a group the desktop already has. It takes the display of a running
 * xcb application, asks XKB for the group names, and locks the first group whose name contains
 * "arabic" or "english". A missing library, display or matching group leaves the layout unchanged.
 */
#include "core/keyboard.h"

#include <QGuiApplication>
#include <QString>
#include <X11/XKBlib.h>
#include <dlfcn.h>

namespace darvel {

namespace {

// libX11 is looked up at run time so that the program also runs where there is no X server library
// (Wayland-only desktops, offscreen tests): there the switch simply does nothing.
struct Xkb {
    decltype(&XkbAllocKeyboard) allocKeyboard = nullptr;
    decltype(&XkbGetNames) getNames = nullptr;
    decltype(&XkbFreeKeyboard) freeKeyboard = nullptr;
    decltype(&XkbLockGroup) lockGroup = nullptr;
    decltype(&XGetAtomName) getAtomName = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XFlush) flush = nullptr;
    // True only when all seven functions were found; the switch uses none of them otherwise.
    bool ok = false;

    Xkb() {
        // The library handle is never closed, so the looked-up function pointers stay valid for
        // the program's life.
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!lib)
            return;
        allocKeyboard = reinterpret_cast<decltype(allocKeyboard)>(dlsym(lib, "XkbAllocKeyboard"));
        getNames = reinterpret_cast<decltype(getNames)>(dlsym(lib, "XkbGetNames"));
        freeKeyboard = reinterpret_cast<decltype(freeKeyboard)>(dlsym(lib, "XkbFreeKeyboard"));
        lockGroup = reinterpret_cast<decltype(lockGroup)>(dlsym(lib, "XkbLockGroup"));
        getAtomName = reinterpret_cast<decltype(getAtomName)>(dlsym(lib, "XGetAtomName"));
        free = reinterpret_cast<decltype(free)>(dlsym(lib, "XFree"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(lib, "XFlush"));
        ok = allocKeyboard && getNames && freeKeyboard && lockGroup && getAtomName && free && flush;
    }
};

Display* x11Display() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// A case-insensitive substring test on the group's name: "English (US)" matches English, and
// "Arabic (Egypt)" matches Arabic.
bool matches(const QString& groupName, KeyboardLayout layout) {
    const QString n = groupName.toLower();
    if (layout == KeyboardLayout::Arabic)
        return n.contains(QLatin1String("arabic"));
    return n.contains(QLatin1String("english"));
}

} // namespace

void switchKeyboardLayout(KeyboardLayout layout) {
    Display* dpy = x11Display();
    if (!dpy)
        return;
    static const Xkb xkb;
    if (!xkb.ok)
        return;
    XkbDescPtr desc = xkb.allocKeyboard();
    if (!desc)
        return;
    desc->dpy = dpy;
    int target = -1;
    if (xkb.getNames(dpy, XkbGroupNamesMask, desc) == Success && desc->names) {
        // Stops at the first matching group, so when two groups match, the lower index wins.
        for (int g = 0; g < XkbNumKbdGroups && target < 0; ++g) {
            const Atom atom = desc->names->groups[g];
            if (atom == None)
                continue;
            char* name = xkb.getAtomName(dpy, atom);
            if (name) {
                if (matches(QString::fromUtf8(name), layout))
                    target = g;
                xkb.free(name);
            }
        }
    }
    // Frees the description together with the names fetched into it, whether or not a group was
    // found.
    xkb.freeKeyboard(desc, XkbAllComponentsMask, True);
    // Only layouts the desktop already has are used; nothing is added or reconfigured.
    if (target >= 0) {
        xkb.lockGroup(dpy, XkbUseCoreKbd, unsigned(target));
        // Sends the buffered lock request to the server at once, since no reply is awaited that
        // would send it.
        xkb.flush(dpy);
    }
}

} // namespace darvel
