#pragma once

#include "base/ScreenGrabber.h"
#include "platform/x11/ShmPool.h"
#include "platform/x11/XConnection.h"

#include <memory>

namespace orvex {

// Copies of the X screen.
//
// Copies read the root window, so they show whatever is on top at that
// moment, our own windows included, and never the pointer.  They go through
// MIT-SHM segments sized for the screen and kept for the next copy; when the
// server cannot share memory with us (no extension, a remote display, an
// attach refused) they fall back to plain GetImage.
//
// grab() of a large part of the screen hands out the memory the server wrote
// into (the segment, or GetImage's reply) as the image's own buffer, so that
// copy costs no further pass over the pixels; a segment returns to the pool
// when its image goes.
class X11ScreenGrabber : public ScreenGrabber {
public:
    enum class Method {
        Auto,     // shared memory when the server allows it, else GetImage
        GetImage, // never shared memory
    };

    // A null connection gives a grabber that cannot read anything.
    explicit X11ScreenGrabber(std::shared_ptr<x11::XConnection> x, Method method = Method::Auto);
    ~X11ScreenGrabber() override;

    QSize screenSize() const override;
    QRect workArea() const override;
    int bitsPerPixel() const override;

    QImage grab(const QRect &rect) override;
    // The target keeps its buffer when it has rect's size and Format_RGB32;
    // otherwise it is replaced by a new image of that size.  The fourth byte
    // of each pixel is what the server sends (0 on depth-24 screens); parts
    // off the screen are all zero.
    bool grabInto(const QRect &rect, QImage &target) override;

    // Whether the last successful copy went through shared memory.
    bool lastGrabUsedSharedMemory() const { return m_lastShm; }

private:
    enum class Layout { Xrgb32, Rgb565, Bgr24, Unsupported };
    enum class Shm { Untried, Ready, Unavailable };

    bool readPart(const QRect &part, QSize screen, QImage &target, QPoint at);
    bool readShm(const QRect &part, QSize screen, QImage &target, QPoint at);
    bool readGetImage(const QRect &part, QImage &target, QPoint at);
    QImage grabShared(const QRect &rect, QSize screen);
    QImage grabReply(const QRect &rect);
    x11::ShmPool::Segment *acquireSegment(const QRect &part, QSize screen);
    bool shmGetImage(const QRect &part, const x11::ShmPool::Segment *s);
    void copyPixels(const std::uint8_t *data, int stride, int w, int h, QImage &target, QPoint at) const;
    int strideFor(int width) const;

    std::shared_ptr<x11::XConnection> m_x;
    Method m_method;
    Layout m_layout = Layout::Unsupported;
    int m_bpp = 0;
    int m_scanlinePad = 32;

    Shm m_shm = Shm::Untried;
    std::shared_ptr<x11::ShmPool> m_pool;
    bool m_lastShm = false;
};

} // namespace orvex
