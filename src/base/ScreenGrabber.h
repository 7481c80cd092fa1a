#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

namespace orvex {

// Copies of the screen.  Every back end can make them; listing the windows
// on it is a separate matter (WindowTree), which some desktops refuse.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;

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

    // Whether the copies that follow show the pointer as the desktop draws
    // it.  Only a back end that cannot tell where the pointer is
    // (PlatformCapabilities::knowsPointer false) and whose desktop can draw
    // it does anything.
    virtual void setPointerInCopies(bool on) { (void)on; }
};

} // namespace orvex
