#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QVector>

#include <optional>

namespace orvex::wayland {

// One window (a "view") in sway's tree.  Rectangles are in the compositor's
// logical space.
struct SwayWindow {
    qint64 id = 0;
    QString className; // the Wayland app_id, or the X11 class under Xwayland
    QString title;
    QRect frame;   // the window with its borders and title bar
    QRect content; // what the program itself draws
    qint64 pid = 0;
    bool focused = false;
};

// What sway's IPC tells about the windows (GET_TREE): every view on a
// visible workspace, and the focused one.  A reply that is not sway's tree
// gives nothing.  Depth and count are bounded: the reply comes from outside.
struct SwayWindows {
    QVector<SwayWindow> windows;
    std::optional<SwayWindow> focused;
};
SwayWindows parseSwayTree(const QByteArray &json);

// The rectangles of the workspaces shown on the outputs (GET_WORKSPACES):
// each output less its bars.  Empty when the reply cannot be read.
QVector<QRect> parseSwayWorkspaces(const QByteArray &json);

} // namespace orvex::wayland
