#pragma once

#include <QtGlobal>

namespace orvex {

// Keeps a top-level window of ours out of the taskbar and the pager, as a
// tray program's windows should be.  Call right before each show: window
// managers drop the hint when a window is withdrawn.  No effect off X11.
void keepOffTaskbar(quintptr nativeWindow, bool mapped);

template <class Widget>
void keepOffTaskbar(Widget *w)
{
    if (w)
        keepOffTaskbar(static_cast<quintptr>(w->winId()), w->isVisible());
}

} // namespace orvex
