#pragma once

#include <QtGlobal>

namespace orvex {

// What a tray program asks of the window manager for its own windows.
class WindowHints {
public:
    virtual ~WindowHints() = default;
    // Keeps a top-level window of ours out of the taskbar and the pager.
    // Call right before each show: window managers drop the hint when a
    // window is withdrawn.
    virtual void keepOffTaskbar(quintptr nativeWindow, bool mapped) = 0;
    // Stacks a window of ours above the docks (the taskbar) or back among
    // the normal windows, whichever of our windows has the focus.
    virtual void keepAboveDocks(quintptr nativeWindow, bool mapped, bool on)
    {
        (void)nativeWindow;
        (void)mapped;
        (void)on;
    }
};

template <class Widget>
void keepOffTaskbar(WindowHints &hints, Widget *w)
{
    if (w)
        hints.keepOffTaskbar(static_cast<quintptr>(w->winId()), w->isVisible());
}

} // namespace orvex
