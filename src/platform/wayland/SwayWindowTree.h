#pragma once

#include "base/WindowTree.h"
#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/SwayTree.h"

#include <functional>

namespace orvex::wayland {

// The windows as sway's IPC tells them: the focused window with its frame
// and its content as the parts a window capture can pick.  There is no
// taskbar window (sway's bar is no window in its tree).
class SwayWindowTree : public WindowTree {
public:
    // toPixels maps sway's logical rectangles into the desktop picture.
    SwayWindowTree(SwayIpc ipc, std::function<QRect(const QRect &)> toPixels);

    // Whether sway answers on its socket.
    bool answers() const;

    std::optional<NativeWindow> activeWindow() override;
    std::optional<NativeWindow> taskbarWindow() override { return std::nullopt; }
    std::optional<QRect> windowRect(NativeWindow w) override;
    QVector<WindowInfo> windowTree(NativeWindow w) override;

private:
    const SwayWindow *find(NativeWindow w);
    void refresh();

    SwayIpc m_ipc;
    std::function<QRect(const QRect &)> m_toPixels;
    SwayWindows m_last;
};

// The rectangles of the visible workspaces (logical units): the outputs
// less sway's bars.
QVector<QRect> swayWorkspaces(const SwayIpc &ipc);

// A desktop that keeps its windows to itself (GNOME, KDE on Wayland).
class NoWindowTree : public WindowTree {
public:
    std::optional<NativeWindow> activeWindow() override { return std::nullopt; }
    std::optional<NativeWindow> taskbarWindow() override { return std::nullopt; }
    std::optional<QRect> windowRect(NativeWindow) override { return std::nullopt; }
    QVector<WindowInfo> windowTree(NativeWindow) override { return {}; }
};

} // namespace orvex::wayland
