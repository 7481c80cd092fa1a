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
};

template <class Widget>
void keepOffTaskbar(WindowHints &hints, Widget *w)
{
    if (w)
        hints.keepOffTaskbar(static_cast<quintptr>(w->winId()), w->isVisible());
}

} // namespace orvex
