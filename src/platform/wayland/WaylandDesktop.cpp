#include "platform/wayland/WaylandDesktop.h"

#include <QCursor>

#include <cstdint>

namespace orvex::wayland {

QPoint WaylandCursorSource::position()
{
    // Known only while the pointer is over one of our windows.
    return QCursor::pos();
}

int usLetterOfKeycode(quint32 keycode)
{
    // The letter keys' places on a US keyboard, A to Z, as xkb key codes.
    static constexpr std::uint8_t kUsLetterKeycodes[26] = {
        38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58, // A .. M
        57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52, // N .. Z
    };
    for (int i = 0; i < 26; ++i)
        if (kUsLetterKeycodes[i] == keycode)
            return 'A' + i;
    return 0;
}

int NoGlobalHotKeys::letterOfKey(quint32 nativeScanCode) const
{
    // Qt on Wayland gives xkb key codes, as on X11; a layout without Latin
    // letters keeps the US places.
    return usLetterOfKeycode(nativeScanCode);
}

} // namespace orvex::wayland
