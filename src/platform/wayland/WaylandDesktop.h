#pragma once

#include "base/CursorSource.h"
#include "base/GlobalHotKeys.h"
#include "base/WindowHints.h"

namespace orvex::wayland {

// Wayland shows no program where the pointer is outside its own windows nor
// what it looks like; copies from the compositor draw it in instead.
class WaylandCursorSource : public CursorSource {
public:
    std::optional<CursorPicture> currentCursor() override { return std::nullopt; }
    QPoint position() override;
};

// The compositor places and stacks windows itself; there is no taskbar to
// keep out of nor docks to stack above.
class WaylandWindowHints : public WindowHints {
public:
    void keepOffTaskbar(quintptr, bool) override {}
};

// Wayland has no global key grabs for ordinary programs: every combination
// is refused here (the desktop's own key bindings start the program with
// switches instead; see SingleInstance).
class NoGlobalHotKeys : public GlobalHotKeys {
    Q_OBJECT
public:
    using GlobalHotKeys::GlobalHotKeys;
    bool registerKey(int, int, unsigned) override { return false; }
    void unregisterKey(int) override {}
    bool isRegistered(int) const override { return false; }
    int letterOfKey(quint32 nativeScanCode) const override;
};

// The letter a US keyboard has on the key with this xkb key code (evdev
// code + 8), 0 for other keys.
int usLetterOfKeycode(quint32 keycode);

} // namespace orvex::wayland
