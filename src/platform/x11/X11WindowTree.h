#pragma once

#include "base/WindowTree.h"
#include "platform/x11/XConnection.h"

#include <memory>

namespace orvex {

// The X windows: the active one from _NET_ACTIVE_WINDOW, walked up to the
// window manager's frame; the taskbar from its strut or dock type; children
// by recursive tree queries in stacking order.
class X11WindowTree : public WindowTree {
public:
    // A null connection gives a tree that knows no windows.
    explicit X11WindowTree(std::shared_ptr<x11::XConnection> x);

    std::optional<NativeWindow> activeWindow() override;
    std::optional<NativeWindow> taskbarWindow() override;
    std::optional<QRect> windowRect(NativeWindow w) override;
    // Only windows the user can see are listed: unmapped and input-only
    // descendants are left out, and each one's bounds are cut to what its
    // ancestors leave visible (descendants with nothing visible are left out).
    QVector<WindowInfo> windowTree(NativeWindow w) override;

private:
    std::optional<NativeWindow> topLevelOf(xcb_window_t w);
    void appendChildren(xcb_window_t parent, QPoint origin, const QRect &clip, QVector<WindowInfo> &out, int depth);

    std::shared_ptr<x11::XConnection> m_x;
};

} // namespace orvex
