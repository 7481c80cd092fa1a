#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvex {

using NativeWindow = std::uint32_t;

struct WindowInfo {
    NativeWindow id = 0;
    QString className; // class part of WM_CLASS; empty when absent
    QRect bounds;      // in screen coordinates
};

// Copies of the screen and facts about its windows.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // The whole virtual desktop.
    virtual QSize screenSize() const = 0;
    // The desktop less the docks (taskbars).
    virtual QRect workArea() const = 0;
    // Bits per pixel of the screen (24 or 32 on usual X servers).
    virtual int bitsPerPixel() const = 0;

    // A copy of the screen rectangle, Format_RGB32.  Parts outside the screen
    // are black.  A null image when the screen cannot be read.
    virtual QImage grab(const QRect &rect) = 0;
    // Writes the copy into an existing image of rect's size (no allocation);
    // false when the screen cannot be read.
    virtual bool grabInto(const QRect &rect, QImage &target)
    {
        QImage img = grab(rect);
        if (img.isNull())
            return false;
        target = img;
        return true;
    }

    // A copy of the screen rectangle, delivered to the callback (a null
    // image when the screen cannot be read).  A back end that has to ask
    // (a desktop portal) delivers later, from the event loop; X11 delivers
    // at once, before this returns.  The callback runs exactly once.
    using GrabDelivery = std::function<void(QImage)>;
    virtual void requestGrab(const QRect &rect, GrabDelivery deliver) { deliver(grab(rect)); }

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
