/*
 * Wraps one xcb connection together with its chosen screen, an atom cache and a helper for 32-bit
 * properties. A connection borrowed from Qt is never disconnected here and counts as usable only
 * while the Qt application object exists; one opened here is owned and disconnected on
 * destruction.
 */
#include "platform/x11/XConnection.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace orvex::x11 {

namespace {

// The screen number from $DISPLAY, or 0 when it cannot be parsed.
int defaultScreenNumber()
{
    int display = 0, screen = 0;
    char *host = nullptr;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    return screen;
}

// Returns the numbered screen, or the first one when the number is beyond the server's screens.
const xcb_screen_t *screenOf(xcb_connection_t *c, int number)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    const xcb_screen_t *first = it.data;
    for (int i = 0; it.rem; xcb_screen_next(&it), ++i)
        if (i == number)
            return it.data;
    return first;
}

} // namespace

XConnection::XConnection(xcb_connection_t *c, int screenNumber, bool owned)
    : m_c(c), m_screen(screenOf(c, screenNumber)), m_owned(owned)
{}

XConnection::~XConnection()
{
    if (m_owned)
        xcb_disconnect(m_c);
}

std::shared_ptr<XConnection> XConnection::fromApplication()
{
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = app ? app->connection() : nullptr;
    // A null connection or one already in error gives null.
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    return std::shared_ptr<XConnection>(new XConnection(c, defaultScreenNumber(), false));
}

std::shared_ptr<XConnection> XConnection::open(const char *display)
{
    int screen = 0;
    xcb_connection_t *c = xcb_connect(display, &screen);
    // xcb_connect returns a connection object even on failure, and that object must still be
    // disconnected.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::shared_ptr<XConnection>(new XConnection(c, screen, true));
}

bool XConnection::usable() const
{
    // A borrowed connection may already be closed with the application, so it must not be touched
    // once the application object is gone.
    if (!m_owned && !QCoreApplication::instance())
        return false;
    return xcb_connection_has_error(m_c) == 0;
}

xcb_atom_t XConnection::atom(const char *name)
{
    const QByteArray key(name);
    auto it = m_atoms.constFind(key);
    if (it != m_atoms.constEnd())
        return *it;
    // The atom is created if it does not exist; a failure gives none, which is not cached so a
    // later call asks again.
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::uint16_t(key.size()), name), nullptr));
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (a != XCB_ATOM_NONE)
        m_atoms.insert(key, a);
    return a;
}

std::vector<std::uint32_t> XConnection::property32(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                                   std::uint32_t maxItems)
{
    std::vector<std::uint32_t> out;
    if (property == XCB_ATOM_NONE)
        return out;
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, property, type, 0, maxItems), nullptr));
    // A missing property, another format or another type gives an empty vector.
    if (!r || r->format != 32 || r->type != type)
        return out;
    const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
    out.assign(data, data + xcb_get_property_value_length(r.get()) / 4);
    return out;
}

int XConnection::rootBitsPerPixel() const
{
    const xcb_setup_t *setup = xcb_get_setup(m_c);
    // Finds the pixmap format whose depth matches the root; depth 24 with a 32-bit format gives
    // 32, and without a match the depth itself is returned.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == m_screen->root_depth)
            return it.data->bits_per_pixel;
    return m_screen->root_depth;
}

} // namespace orvex::x11
