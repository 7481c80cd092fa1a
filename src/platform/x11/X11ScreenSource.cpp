/*
 * Reads the X root window into Format_RGB32 images and answers questions about its windows: the
 * active one, a taskbar or dock, a window's bounds, and the tree of visible windows inside one.
 * For pixels, the constructor fixes bits per pixel, the row pad and a layout; grabInto clips to
 * the screen, and readPart uses a pooled MIT-SHM segment or falls back to GetImage, turning shared
 * memory off for good once it proves unusable. A single-shot timer, started through the pool's
 * idle hook, calls trimIdle on the pool. The window queries send their requests in batches before
 * reading the replies, and each walk of the tree is bounded.
 */
#include "platform/x11/X11ScreenSource.h"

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

// Returns the class part, the text after the first NUL, cut at the next NUL or at the end of the
// value: "xterm\0XTerm\0" gives "XTerm". A value that is not 8-bit, holds no NUL, or ends right
// after the first NUL gives an empty string.
QString classPart(const xcb_get_property_reply_t *r)
{
    // WM_CLASS is "instance\0class\0".
    if (!r || r->format != 8)
        return {};
    const char *data = static_cast<const char *>(xcb_get_property_value(r));
    const int len = xcb_get_property_value_length(r);
    const void *nul = std::memchr(data, 0, std::size_t(len));
    if (!nul)
        return {};
    const char *cls = static_cast<const char *>(nul) + 1;
    const int rest = int(data + len - cls);
    if (rest <= 0)
        return {};
    const void *end = std::memchr(cls, 0, std::size_t(rest));
    return QString::fromLatin1(cls, end ? int(static_cast<const char *>(end) - cls) : rest);
}

// Bounds both the climb to a top-level and the descent through children, so a deep tree ends the
// walk instead of letting it go on without limit.
constexpr int kMaxWindowDepth = 64;

} // namespace

X11ScreenSource::X11ScreenSource(std::shared_ptr<x11::XConnection> x, Method method)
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
    // GetImage mode marks shared memory unavailable from the start, so no pool, timer setup or
    // segment is ever made.
    if (m_method == Method::GetImage)
        m_shm = Shm::Unavailable;
}

X11ScreenSource::~X11ScreenSource()
{
    // Images may keep the pool alive past us; it must not reach our timer.
    if (m_pool)
        m_pool->setIdleHook({});
}

QSize X11ScreenSource::screenSize() const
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

QRect X11ScreenSource::workArea() const
{
    const QRect screen(QPoint(0, 0), screenSize());
    if (!m_x || screen.isEmpty())
        return screen;
    const xcb_window_t root = m_x->root();
    const std::vector<std::uint32_t> desktop = m_x->property32(root, m_x->atom("_NET_CURRENT_DESKTOP"),
                                                               XCB_ATOM_CARDINAL, 1);
    const std::vector<std::uint32_t> areas = m_x->property32(root, m_x->atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    // _NET_WORKAREA holds four cardinals (x, y, width, height) per desktop. The current desktop's
    // entry is used, or desktop 0's if the list is too short: desktop 2 needs at least 12 values.
    // The area is cut to the screen, and an empty or missing area gives the whole screen.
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

int X11ScreenSource::bitsPerPixel() const
{
    return m_bpp;
}

QImage X11ScreenSource::grab(const QRect &rect)
{
    if (rect.isEmpty())
        return {};
    if (m_x && m_x->usable() && m_layout == Layout::Xrgb32) {
        // The server's answer already is a Format_RGB32 image; keep it
        // rather than copy it once more.  Small copies are cheap to copy and
        // should not pin a screen-sized segment each.
        const QSize screen = screenSize();
        // Example: on a 1920x1080 screen (2073600 pixels), a 1920x540 rect gives 2 x 1036800 =
        // 2073600, which is at least half the screen, so its buffer is kept. A smaller rect, or
        // one reaching off the screen, is copied through grabInto.
        if (QRect(QPoint(0, 0), screen).contains(rect) &&
            2 * qint64(rect.width()) * rect.height() >= qint64(screen.width()) * screen.height()) {
            // A failure for this copy alone leaves m_shm usable, and grabInto below tries shared
            // memory again. Only when the failure has turned m_shm to Unavailable is the reply
            // buffer tried at once.
            QImage kept = m_shm != Shm::Unavailable ? grabShared(rect, screen) : QImage();
            if (kept.isNull() && m_shm == Shm::Unavailable)
                kept = grabReply(rect);
            if (!kept.isNull())
                return kept;
        }
    }
    QImage image(rect.size(), QImage::Format_RGB32);
    if (image.isNull() || !grabInto(rect, image))
        return {};
    return image;
}

bool X11ScreenSource::grabInto(const QRect &rect, QImage &target)
{
    if (!m_x || !m_x->usable() || rect.isEmpty() || m_layout == Layout::Unsupported)
        return false;
    if (target.size() != rect.size() || target.format() != QImage::Format_RGB32) {
        target = QImage(rect.size(), QImage::Format_RGB32);
        if (target.isNull())
            return false;
    }
    const QSize screen = screenSize();
    // part is rect's share of the screen and is written at its offset in the target: rect (-100,
    // 0, 400, 300) gives part (0, 0, 300, 300) written at (100, 0).
    const QRect part = rect & QRect(QPoint(0, 0), screen);
    // Black with a zero fourth byte, like the padding the server sends.
    if (part != rect)
        std::memset(target.bits(), 0, std::size_t(target.sizeInBytes()));
    // A rect wholly off the screen counts as success and yields an all-zero image.
    if (part.isEmpty())
        return true;
    return readPart(part, screen, target, part.topLeft() - rect.topLeft());
}

bool X11ScreenSource::readPart(const QRect &part, QSize screen, QImage &target, QPoint at)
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

int X11ScreenSource::strideFor(int width) const
{
    // Row length in bytes, rounded up to the pad. Example: width 1366 at 24 bpp with a pad of 32
    // gives 32784 bits, rounded up to 32800, which is 4100 bytes.
    const int pad = m_scanlinePad > 0 ? m_scanlinePad : 32;
    return int((std::int64_t(width) * m_bpp + pad - 1) / pad * pad / 8);
}

x11::ShmPool::Segment *X11ScreenSource::acquireSegment(const QRect &part, QSize screen)
{
    if (!m_pool) {
        // The timer is single-shot and is started again on each idle report, so trimIdle runs only
        // after kShmIdleMs with no further report. The timeout lambda keeps a raw pool pointer,
        // but it lives in the timer's connection and ends with this object.
        m_pool = std::make_shared<x11::ShmPool>(m_x);
        m_idleTimer.setSingleShot(true);
        m_idleTimer.setInterval(kShmIdleMs);
        QObject::connect(&m_idleTimer, &QTimer::timeout, [pool = m_pool.get()] { pool->trimIdle(); });
        // The last image may go on any thread; the timer runs on ours.
        m_pool->setIdleHook([timer = &m_idleTimer] {
            QMetaObject::invokeMethod(timer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
        });
    }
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

bool X11ScreenSource::shmGetImage(const QRect &part, const x11::ShmPool::Segment *s)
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

bool X11ScreenSource::readShm(const QRect &part, QSize screen, QImage &target, QPoint at)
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

// Ties a segment to its pool; the reference it holds keeps the pool alive while an image uses the
// segment, which is why the destructor clears the idle hook.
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

QImage X11ScreenSource::grabReply(const QRect &rect)
{
    xcb_connection_t *c = m_x->get();
    xcb_generic_error_t *err = nullptr;
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_x->root(), std::int16_t(rect.x()), std::int16_t(rect.y()),
                      std::uint16_t(rect.width()), std::uint16_t(rect.height()), ~0u),
        &err);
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

QImage X11ScreenSource::grabShared(const QRect &rect, QSize screen)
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

bool X11ScreenSource::readGetImage(const QRect &part, QImage &target, QPoint at)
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

void X11ScreenSource::copyPixels(const std::uint8_t *data, int stride, int w, int h, QImage &target, QPoint at) const
{
    const qsizetype dstStride = target.bytesPerLine();
    if (m_layout == Layout::Xrgb32) {
        uchar *dst = target.scanLine(at.y()) + qsizetype(at.x()) * 4;
        // When the part covers whole target rows with the same stride, one memcpy moves them all;
        // otherwise each row's w x 4 bytes go separately, which skips the padding.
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

// Climbs the parents up to the window whose parent is the root and returns it, so a client window
// inside a window-manager frame maps to the frame. A failed query, starting at the root or at
// none, or going kMaxWindowDepth steps without reaching the root gives nullopt. m_x must be set;
// activeWindow checks it before calling.
std::optional<NativeWindow> X11ScreenSource::topLevelOf(xcb_window_t w)
{
    xcb_connection_t *c = m_x->get();
    const xcb_window_t root = m_x->root();
    for (int i = 0; i < kMaxWindowDepth && w != XCB_WINDOW_NONE && w != root; ++i) {
        Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!t)
            return std::nullopt;
        if (t->parent == root)
            return w;
        w = t->parent;
    }
    return std::nullopt;
}

std::optional<NativeWindow> X11ScreenSource::activeWindow()
{
    if (!m_x || !m_x->usable())
        return std::nullopt;
    const std::vector<std::uint32_t> active = m_x->property32(m_x->root(), m_x->atom("_NET_ACTIVE_WINDOW"),
                                                              XCB_ATOM_WINDOW, 1);
    // The property is read as one window id; none, or the root itself, means there is no active
    // window.
    if (active.empty() || active[0] == XCB_WINDOW_NONE || active[0] == m_x->root())
        return std::nullopt;
    return topLevelOf(active[0]);
}

std::optional<NativeWindow> X11ScreenSource::taskbarWindow()
{
    if (!m_x || !m_x->usable())
        return std::nullopt;
    xcb_connection_t *c = m_x->get();
    const xcb_window_t root = m_x->root();
    const xcb_atom_t strut = m_x->atom("_NET_WM_STRUT");
    const xcb_atom_t strutPartial = m_x->atom("_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t type = m_x->atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = m_x->atom("_NET_WM_WINDOW_TYPE_DOCK");

    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return std::nullopt;

    // Docks are either top-level themselves or sit a few levels inside a
    // frame of the window manager (icewm's taskbar: frame, taskbar frame,
    // taskbar; it is not listed among the clients).  Search the top-levels
    // from the top of the stack downwards, a level at a time.
    struct Candidate {
        xcb_window_t window;
        xcb_window_t topLevel;
    };
    std::vector<Candidate> level;
    {
        // query_tree lists children from the bottom of the stack to the top, so walking from the
        // last child gives the topmost first. Only viewable top-levels are kept, each as its own
        // top-level. All attribute requests go out before the first reply is awaited.
        const xcb_window_t *kids = xcb_query_tree_children(tree.get());
        const int n = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_window_attributes_cookie_t> attrs;
        for (int i = 0; i < n; ++i)
            attrs.push_back(xcb_get_window_attributes(c, kids[i]));
        for (int i = n - 1; i >= 0; --i) {
            Reply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(c, attrs[std::size_t(i)], nullptr));
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                level.push_back({kids[i], kids[i]});
        }
    }

    // True when a 32-bit property holds any nonzero value; a strut of all zeros reserves no space
    // and does not mark a dock.
    auto nonZero = [](const xcb_get_property_reply_t *r) {
        if (!r || r->format != 32)
            return false;
        const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n; ++i)
            if (v[i])
                return true;
        return false;
    };

    // At most three levels are searched: the top-levels, their children and their grandchildren.
    // For each candidate, both strut properties, the window type and the children are requested
    // together, then read in the same order.
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        struct Pending {
            xcb_get_property_cookie_t strut, partial, type;
            xcb_query_tree_cookie_t tree;
        };
        std::vector<Pending> pending;
        pending.reserve(level.size());
        for (const Candidate &w : level)
            pending.push_back({xcb_get_property(c, 0, w.window, strut, XCB_ATOM_CARDINAL, 0, 4),
                               xcb_get_property(c, 0, w.window, strutPartial, XCB_ATOM_CARDINAL, 0, 12),
                               xcb_get_property(c, 0, w.window, type, XCB_ATOM_ATOM, 0, 16),
                               xcb_query_tree(c, w.window)});
        std::optional<NativeWindow> found;
        std::vector<Candidate> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            Reply<xcb_get_property_reply_t> s(xcb_get_property_reply(c, pending[i].strut, nullptr));
            Reply<xcb_get_property_reply_t> p(xcb_get_property_reply(c, pending[i].partial, nullptr));
            Reply<xcb_get_property_reply_t> t(xcb_get_property_reply(c, pending[i].type, nullptr));
            Reply<xcb_query_tree_reply_t> q(xcb_query_tree_reply(c, pending[i].tree, nullptr));
            // A window is a dock when either strut is nonzero or its type list contains the dock
            // type; if the dock atom is XCB_ATOM_NONE, only struts count.
            bool isDock = nonZero(s.get()) || nonZero(p.get());
            if (!isDock && t && t->format == 32) {
                const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(t.get()));
                const int n = xcb_get_property_value_length(t.get()) / 4;
                for (int k = 0; k < n; ++k)
                    isDock = isDock || (dock != XCB_ATOM_NONE && atoms[k] == dock);
            }
            // The first dock in top-down order wins, and its top-level is returned rather than the
            // dock itself: for a taskbar two levels inside a frame, that is the frame.
            if (isDock && !found)
                found = level[i].topLevel;
            // Children are queued top first under the same top-level, so the next level keeps the
            // stacking order. The loop does not stop at a find, so every pending reply of the
            // level is read.
            if (q) {
                const xcb_window_t *kids = xcb_query_tree_children(q.get());
                const int n = xcb_query_tree_children_length(q.get());
                for (int k = n - 1; k >= 0; --k)
                    next.push_back({kids[k], level[i].topLevel});
            }
        }
        if (found)
            return found;
        // No dock at this level: the next pass searches the children gathered from every
        // candidate.
        level = std::move(next);
    }
    return std::nullopt;
}

std::optional<QRect> X11ScreenSource::windowRect(NativeWindow w)
{
    if (!m_x || !m_x->usable() || w == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_connection_t *c = m_x->get();
    // Both requests are sent before either reply is awaited.
    auto gc = xcb_get_geometry(c, w);
    auto tc = xcb_translate_coordinates(c, w, m_x->root(), 0, 0);
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, gc, nullptr));
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(c, tc, nullptr));
    if (!g || !t)
        return std::nullopt;
    // The translated point is the inside corner; the outer bounds include
    // the border.
    const int bw = g->border_width;
    // Example: an inside corner at (100, 50), a size of 300x200 and a border of 2 give (98, 48,
    // 304, 204).
    return QRect(t->dst_x - bw, t->dst_y - bw, g->width + 2 * bw, g->height + 2 * bw);
}

QVector<WindowInfo> X11ScreenSource::windowTree(NativeWindow w)
{
    QVector<WindowInfo> out;
    // A window that cannot be measured gives an empty list.
    const std::optional<QRect> bounds = windowRect(w);
    if (!bounds)
        return out;
    xcb_connection_t *c = m_x->get();
    auto cc = xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
    auto gc = xcb_get_geometry(c, w);
    Reply<xcb_get_property_reply_t> cls(xcb_get_property_reply(c, cc, nullptr));
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, gc, nullptr));
    // The window itself comes first, with its unclipped bounds; its children are placed from its
    // inside corner and clipped to its inside rect.
    out.push_back({w, classPart(cls.get()), *bounds});
    // If the second geometry request fails, the border is taken as 0, so the children's clip is
    // the whole bounds.
    const int bw = g ? g->border_width : 0;
    const QRect inner = bounds->adjusted(bw, bw, -bw, -bw);
    appendChildren(w, inner.topLeft(), inner, out, 1);
    return out;
}

// Depth first, so that for any point the last listed window containing it is
// the one on top: a window's descendants come right after it and before its
// higher siblings.
void X11ScreenSource::appendChildren(xcb_window_t parent, QPoint origin, const QRect &clip, QVector<WindowInfo> &out,
                                     int depth)
{
    // Depth counts from 1 for the window's own children; past kMaxWindowDepth levels, deeper
    // windows are not listed.
    if (depth > kMaxWindowDepth)
        return;
    xcb_connection_t *c = m_x->get();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    if (!tree)
        return;
    const xcb_window_t *kids = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());

    struct Pending {
        xcb_get_window_attributes_cookie_t attrs;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_property_cookie_t cls;
    };
    std::vector<Pending> pending;
    pending.reserve(std::size_t(n));
    // All three requests for every child go out before any reply is read, so the replies for a
    // level come back together.
    for (int i = 0; i < n; ++i)
        pending.push_back({xcb_get_window_attributes(c, kids[i]), xcb_get_geometry(c, kids[i]),
                           xcb_get_property(c, 0, kids[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64)});

    struct Child {
        xcb_window_t window;
        QString className;
        QRect outer;
        int border;
    };
    std::vector<Child> visible;
    for (int i = 0; i < n; ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, pending[std::size_t(i)].attrs, nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, pending[std::size_t(i)].geometry, nullptr));
        Reply<xcb_get_property_reply_t> cls(xcb_get_property_reply(c, pending[std::size_t(i)].cls, nullptr));
        // Windows that are not viewable (unmapped, or under an unmapped ancestor) and input-only
        // windows show nothing, and are left out together with all their descendants.
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        // A child's x and y place its outer corner relative to the parent's inside corner, so
        // adding origin gives root coordinates; the size adds the border on both sides.
        const int bw = g->border_width;
        visible.push_back({kids[i], classPart(cls.get()),
                           QRect(origin.x() + g->x, origin.y() + g->y, g->width + 2 * bw, g->height + 2 * bw), bw});
    }
    for (const Child &child : visible) {
        // A child cut wholly away by the clip is dropped along with its descendants. Otherwise its
        // visible part is listed, and its inside rect, clipped again, becomes the clip for its own
        // children.
        const QRect shown = child.outer & clip;
        if (shown.isEmpty())
            continue;
        out.push_back({child.window, child.className, shown});
        const QRect inner = child.outer.adjusted(child.border, child.border, -child.border, -child.border);
        appendChildren(child.window, inner.topLeft(), inner & clip, out, depth + 1);
    }
}

} // namespace orvex
