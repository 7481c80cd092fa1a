/*
 * Reads the pointer's picture through XFixes and its root-window position through QueryPointer.
 * Whether XFixes is usable is probed once and cached in m_xfixes. Each failure gives no cursor or
 * the point (0, 0).
 */
#include "platform/x11/X11CursorSource.h"

#include <xcb/xfixes.h>

#include <cstring>

namespace orvex {

using x11::Reply;

X11CursorSource::X11CursorSource(std::shared_ptr<x11::XConnection> x) : m_x(std::move(x)) {}

bool X11CursorSource::haveXFixes()
{
    if (m_xfixes == XFixes::Untried) {
        // The server answers cursor requests only after the client has told
        // it which version of the extension it speaks.
        xcb_connection_t *c = m_x->get();
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xfixes_id);
        Reply<xcb_xfixes_query_version_reply_t> v;
        if (ext && ext->present)
            v.reset(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
        // Version 4.0 is asked for and any major version of 1 or more is accepted. The verdict is
        // kept for the object's life, so a Missing result is never retried.
        m_xfixes = v && v->major_version >= 1 ? XFixes::Ready : XFixes::Missing;
    }
    return m_xfixes == XFixes::Ready;
}

std::optional<CursorPicture> X11CursorSource::currentCursor()
{
    if (!m_x || !m_x->usable() || !haveXFixes())
        return std::nullopt;
    xcb_connection_t *c = m_x->get();
    Reply<xcb_xfixes_get_cursor_image_reply_t> r(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
    // A zero-sized cursor counts as no cursor at all.
    if (!r || r->width == 0 || r->height == 0)
        return std::nullopt;
    const int w = r->width, h = r->height;
    // The reply's length is counted in 32-bit words and must cover w*h, or the row copies below
    // would read past the reply.
    if (xcb_xfixes_get_cursor_image_cursor_image_length(r.get()) < w * h)
        return std::nullopt;
    // Premultiplied ARGB words in our own byte order, as QImage wants them.
    const std::uint32_t *src = xcb_xfixes_get_cursor_image_cursor_image(r.get());
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), src + std::size_t(y) * std::size_t(w), std::size_t(w) * 4);
    // The hot spot is clamped into the picture: an xhot of 40 on a 32-wide cursor becomes 31.
    const QPoint hot(qBound(0, int(r->xhot), w - 1), qBound(0, int(r->yhot), h - 1));
    return CursorPicture{image, hot};
}

QPoint X11CursorSource::position()
{
    if (!m_x || !m_x->usable())
        return {};
    xcb_connection_t *c = m_x->get();
    // Coordinates are relative to the root window, and a failed reply gives (0, 0).
    Reply<xcb_query_pointer_reply_t> p(xcb_query_pointer_reply(c, xcb_query_pointer(c, m_x->root()), nullptr));
    if (!p)
        return {};
    return QPoint(p->root_x, p->root_y);
}

} // namespace orvex
