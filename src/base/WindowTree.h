#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace orvex {

using NativeWindow = std::uint32_t;

struct WindowInfo {
    NativeWindow id = 0;
    QString className; // class part of WM_CLASS; empty when absent
    QRect bounds;      // in screen coordinates
};

// Facts about the desktop's windows: which one is active, where the taskbar
// is, and what a window is made of.  A desktop that keeps its windows to
// itself answers with nothing, and the callers fall back to the whole screen.
class WindowTree {
public:
    virtual ~WindowTree() = default;

    // The foreground window's top-level frame (frame included), if any.
    virtual std::optional<NativeWindow> activeWindow() = 0;
    // The desktop's dock/taskbar window, if any.
    virtual std::optional<NativeWindow> taskbarWindow() = 0;
    // Outer bounds of a top-level window in screen coordinates.
    virtual std::optional<QRect> windowRect(NativeWindow w) = 0;
    // The window and all of its descendants, parents before children, in
    // stacking order bottom to top among siblings.
    virtual QVector<WindowInfo> windowTree(NativeWindow w) = 0;
};

} // namespace orvex
