/*
 * Reads pixels of the X root window into Format_RGB32 images, through MIT-SHM segments from a pool
 * when the server accepts them and through plain GetImage otherwise. The constructor reads the
 * pixel format once: bits per pixel, the row pad, and a layout chosen from the root visual's
 * channel masks; with no layout matched, grabInto refuses and grab returns a null image. grabInto
 * clips the rectangle to the screen, readPart picks the transport, and copyPixels moves the rows
 * into the target. grab can instead hand out the server's own buffer for large copies. m_shm only
 * ever moves to Unavailable, and from then on every copy uses GetImage.
 */
#include "platform/x11/X11ScreenGrabber.h"

#include <cstring>

namespace orvex {

using x11::Reply;

namespace {

// Finds the root window's visual record by scanning the visual list of every allowed depth;
// nullptr if the id is not listed, which leaves the layout Unsupported.
const xcb_visualtype_t *rootVisual(const xcb_screen_t *screen)
{
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data;
    return nullptr;
}

} // namespace

X11ScreenGrabber::X11ScreenGrabber(std::shared_ptr<x11::XConnection> x, Method method)
    : m_x(std::move(x)), m_method(method)
{
    if (!m_x)
        return;
    xcb_connection_t *c = m_x->get();
    const xcb_setup_t *setup = xcb_get_setup(c);
    // The pixmap format for the root depth gives the bits per pixel and the row padding in bits
    // that image replies use; strideFor depends on both.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == m_x->screen()->root_depth) {
            m_bpp = it.data->bits_per_pixel;
            m_scanlinePad = it.data->scanline_pad;
        }
    const xcb_visualtype_t *v = rootVisual(m_x->screen());
    const bool lsb = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // Only little-endian images with exactly these channel masks get a layout; any other screen
    // stays Unsupported, and every copy from it fails.
    if (v && lsb) {
        if (m_bpp == 32 && v->red_mask == 0xff0000 && v->green_mask == 0xff00 && v->blue_mask == 0xff)
            m_layout = Layout::Xrgb32;
        else if (m_bpp == 24 && v->red_mask == 0xff0000 && v->green_mask == 0xff00 && v->blue_mask == 0xff)
            m_layout = Layout::Bgr24;
        else if (m_bpp == 16 && v->red_mask == 0xf800 && v->green_mask == 0x7e0 && v->blue_mask == 0x1f)
            m_layout = Layout::Rgb565;
    }
    // GetImage mode marks shared memory unavailable from the start, so no pool or segment is ever
    // made.
    if (m_method == Method::GetImage)
        m_shm = Shm::Unavailable;
}

X11ScreenGrabber::~X11ScreenGrabber() = default;

QSize X11ScreenGrabber::screenSize() const
{
    // Asks the server for the root's current geometry, which follows size changes; if that request
    // fails, the size recorded at connection setup is used.
    if (!m_x || !m_x->usable())
        return {};
    xcb_connection_t *c = m_x->get();
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, m_x->root()), nullptr));
    if (!g)
        return QSize(m_x->screen()->width_in_pixels, m_x->screen()->height_in_pixels);
    return QSize(g->width, g->height);
}

QRect X11ScreenGrabber::workArea() const
{
    const QRect screen(QPoint(0, 0), screenSize());
    if (!m_x || screen.isEmpty())
        return screen;
    const xcb_window_t root = m_x->root();
    const std::vector<std::uint32_t> desktop = m_x->property32(root, m_x->atom("_NET_CURRENT_DESKTOP"),
                                                               XCB_ATOM_CARDINAL, 1);
    const std::vector<std::uint32_t> areas = m_x->property32(root, m_x->atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    // _NET_WORKAREA holds four cardinals (x, y, width, height) per desktop. The current desktop's
    // entry is used, or desktop 0's if the list is too short: desktop 2, for example, needs at
    // least 12 values. The area is cut to the screen, and an empty or missing area gives the whole
    // screen.
    std::size_t index = desktop.empty() ? 0 : desktop[0];
    if (areas.size() < 4 * (index + 1))
        index = 0;
    if (areas.size() >= 4 * (index + 1)) {
        const std::uint32_t *a = areas.data() + 4 * index;
        const QRect area = QRect(std::int32_t(a[0]), std::int32_t(a[1]), std::int32_t(a[2]), std::int32_t(a[3])) &
                           screen;
        if (!area.isEmpty())
            return area;
    }
    return screen;
}

int X11ScreenGrabber::bitsPerPixel() const
{
    return m_bpp;
}

QImage X11ScreenGrabber::grab(const QRect &rect)
{
    if (rect.isEmpty())
        return {};
    if (m_x && m_x->usable() && m_layout == Layout::Xrgb32) {
        // The server's answer already is a Format_RGB32 image; keep it
        // rather than copy it once more.  Small copies are cheap to copy and
        // should not pin a screen-sized segment each.
        const QSize screen = screenSize();
        // Example: on a 1920x1080 screen (2073600 pixels), a 1920x540 rect gives 2 x 1036800 =
        // 2073600, which is at least half the screen, so its buffer is kept. A rect that is
        // smaller or reaches off the screen is copied out through grabInto.
        if (QRect(QPoint(0, 0), screen).contains(rect) &&
            2 * qint64(rect.width()) * rect.height() >= qint64(screen.width()) * screen.height()) {
            // If shared memory fails for this copy alone, m_shm stays usable and grabInto below
            // tries it again. Only when the failure has turned m_shm to Unavailable is the reply
            // buffer tried at once.
            QImage kept = m_shm != Shm::Unavailable ? grabShared(rect, screen) : QImage();
            if (kept.isNull() && m_shm == Shm::Unavailable)
                kept = grabReply(rect);
            if (!kept.isNull())
                return kept;
        }
    }
    // Every other case, including the 16- and 24-bit layouts, copies into a fresh image.
    QImage image(rect.size(), QImage::Format_RGB32);
    if (image.isNull() || !grabInto(rect, image))
        return {};
    return image;
}

bool X11ScreenGrabber::grabInto(const QRect &rect, QImage &target)
{
    if (!m_x || !m_x->usable() || rect.isEmpty() || m_layout == Layout::Unsupported)
        return false;
    if (target.size() != rect.size() || target.format() != QImage::Format_RGB32) {
        target = QImage(rect.size(), QImage::Format_RGB32);
        if (target.isNull())
            return false;
    }
    const QSize screen = screenSize();
    // part is rect's share of the screen, and it is written at its offset inside the target: rect
    // (-100, 0, 400, 300) gives part (0, 0, 300, 300) written at (100, 0).
    const QRect part = rect & QRect(QPoint(0, 0), screen);
    // Black with a zero fourth byte, like the padding the server sends.
    if (part != rect)
        std::memset(target.bits(), 0, std::size_t(target.sizeInBytes()));
    // A rect wholly off the screen counts as success and yields an all-zero image.
    if (part.isEmpty())
        return true;
    return readPart(part, screen, target, part.topLeft() - rect.topLeft());
}

bool X11ScreenGrabber::readPart(const QRect &part, QSize screen, QImage &target, QPoint at)
{
    if (m_shm != Shm::Unavailable) {
        if (readShm(part, screen, target, at)) {
            m_lastShm = true;
            return true;
        }
        // If GetImage fails as well, the failure says nothing about shared memory, so its state is
        // kept and false is returned.
        if (!readGetImage(part, target, at))
            return false;
        // Shared memory failed where a plain copy worked: the server cannot
        // use our segments, so stop asking it to.
        m_shm = Shm::Unavailable;
        m_lastShm = false;
        return true;
    }
    if (!readGetImage(part, target, at))
        return false;
    m_lastShm = false;
    return true;
}

int X11ScreenGrabber::strideFor(int width) const
{
    // Row length in bytes, rounded up to the pad. Example: width 1366 at 24 bpp with a pad of 32
    // gives 32784 bits, rounded up to 32800, which is 4100 bytes; at 32 bpp a row is width x 4.
    const int pad = m_scanlinePad > 0 ? m_scanlinePad : 32;
    return int((std::int64_t(width) * m_bpp + pad - 1) / pad * pad / 8);
}

x11::ShmPool::Segment *X11ScreenGrabber::acquireSegment(const QRect &part, QSize screen)
{
    // The pool is made on first use and is shared with the leases of the images grab hands out, so
    // it can outlive this grabber.
    if (!m_pool)
        m_pool = std::make_shared<x11::ShmPool>(m_x);
    // Sized for the whole screen, so that any later copy can use it again.
    const std::size_t need = std::size_t(strideFor(part.width())) * std::size_t(part.height());
    const std::size_t full = std::size_t(strideFor(screen.width())) * std::size_t(screen.height());
    x11::ShmPool::Segment *s = m_pool->acquire(std::max(need, full));
    // With no segment in use anywhere, a failure is the server's or the
    // system's answer for good, not a shortage.
    if (!s && m_pool->leased() == 0)
        m_shm = Shm::Unavailable;
    // Otherwise, while images still hold segments, the state is kept and the next copy tries
    // again.
    return s;
}

bool X11ScreenGrabber::shmGetImage(const QRect &part, const x11::ShmPool::Segment *s)
{
    xcb_connection_t *c = m_x->get();
    xcb_generic_error_t *err = nullptr;
    // The server writes the pixels of every plane in Z format into the segment at offset 0. An
    // error, a missing reply, or a reported size below stride x height counts as failure.
    Reply<xcb_shm_get_image_reply_t> r(xcb_shm_get_image_reply(
        c,
        xcb_shm_get_image(c, m_x->root(), std::int16_t(part.x()), std::int16_t(part.y()), std::uint16_t(part.width()),
                          std::uint16_t(part.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, s->id, 0),
        &err));
    if (err) {
        std::free(err);
        return false;
    }
    return r && r->size >= std::size_t(strideFor(part.width())) * std::size_t(part.height());
}

bool X11ScreenGrabber::readShm(const QRect &part, QSize screen, QImage &target, QPoint at)
{
    x11::ShmPool::Segment *s = acquireSegment(part, screen);
    if (!s)
        return false;
    const bool ok = shmGetImage(part, s);
    if (ok)
        copyPixels(static_cast<const std::uint8_t *>(s->addr), strideFor(part.width()), part.width(), part.height(),
                   target, at);
    // The segment goes back to the pool whether or not the copy worked; on success its pixels are
    // already in the target.
    m_pool->release(s);
    return ok;
}

namespace {

// Ties a segment to the pool it came from, and the reference it holds keeps the pool alive while
// an image uses the segment.
struct Lease {
    std::shared_ptr<x11::ShmPool> pool;
    x11::ShmPool::Segment *segment;
};

// Cleanup function for images from grabShared: it returns the segment to the pool when Qt frees
// the image's data.
void endLease(void *info)
{
    auto *lease = static_cast<Lease *>(info);
    lease->pool->release(lease->segment);
    delete lease;
}

} // namespace

QImage X11ScreenGrabber::grabReply(const QRect &rect)
{
    xcb_connection_t *c = m_x->get();
    xcb_generic_error_t *err = nullptr;
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_x->root(), std::int16_t(rect.x()), std::int16_t(rect.y()),
                      std::uint16_t(rect.width()), std::uint16_t(rect.height()), ~0u),
        &err);
    // Any error is freed at once; a null or short reply alone decides failure.
    std::free(err);
    const int stride = strideFor(rect.width());
    if (!r || std::size_t(xcb_get_image_data_length(r)) < std::size_t(stride) * std::size_t(rect.height())) {
        std::free(r);
        return {};
    }
    m_lastShm = false;
    // The image points into the reply, and the lambda frees the reply together with the image, so
    // no pixels are copied.
    return QImage(
        xcb_get_image_data(r), rect.width(), rect.height(), stride, QImage::Format_RGB32,
        [](void *reply) { std::free(reply); }, r);
}

QImage X11ScreenGrabber::grabShared(const QRect &rect, QSize screen)
{
    x11::ShmPool::Segment *s = acquireSegment(rect, screen);
    if (!s)
        return {};
    if (!shmGetImage(rect, s)) {
        m_pool->release(s);
        return {};
    }
    m_lastShm = true;
    // The server wrote exactly what a Format_RGB32 image holds.
    return QImage(static_cast<uchar *>(s->addr), rect.width(), rect.height(), strideFor(rect.width()),
                  QImage::Format_RGB32, endLease, new Lease{m_pool, s});
}

bool X11ScreenGrabber::readGetImage(const QRect &part, QImage &target, QPoint at)
{
    xcb_connection_t *c = m_x->get();
    xcb_generic_error_t *err = nullptr;
    // Unlike grabReply, this frees the reply on return, once its rows have been copied into the
    // target at offset at.
    Reply<xcb_get_image_reply_t> r(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_x->root(), std::int16_t(part.x()), std::int16_t(part.y()),
                      std::uint16_t(part.width()), std::uint16_t(part.height()), ~0u),
        &err));
    if (err) {
        std::free(err);
        return false;
    }
    const int stride = strideFor(part.width());
    if (!r || std::size_t(xcb_get_image_data_length(r.get())) < std::size_t(stride) * std::size_t(part.height()))
        return false;
    copyPixels(xcb_get_image_data(r.get()), stride, part.width(), part.height(), target, at);
    return true;
}

void X11ScreenGrabber::copyPixels(const std::uint8_t *data, int stride, int w, int h, QImage &target, QPoint at) const
{
    const qsizetype dstStride = target.bytesPerLine();
    if (m_layout == Layout::Xrgb32) {
        uchar *dst = target.scanLine(at.y()) + qsizetype(at.x()) * 4;
        // When the part covers whole target rows with the same stride, one memcpy moves them all;
        // otherwise each row's w x 4 bytes go separately, which skips the row padding.
        if (at.x() == 0 && w == target.width() && stride == dstStride) {
            std::memcpy(dst, data, std::size_t(stride) * std::size_t(h));
            return;
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + y * dstStride, data + std::size_t(y) * std::size_t(stride), std::size_t(w) * 4);
        return;
    }
    // Screens of other depths are rare; let Qt convert them.
    const QImage::Format format = m_layout == Layout::Rgb565 ? QImage::Format_RGB16 : QImage::Format_BGR888;
    const QImage converted = QImage(data, w, h, stride, format).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(target.scanLine(at.y() + y) + qsizetype(at.x()) * 4, converted.constScanLine(y),
                    std::size_t(w) * 4);
}

} // namespace orvex
