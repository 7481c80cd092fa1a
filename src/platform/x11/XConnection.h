#pragma once

#include <QByteArray>
#include <QHash>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace orvex::x11 {

// xcb hands out replies allocated with malloc.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// One connection to the X server and the facts about its screen that every
// X11 part needs.  Normally this is Qt's own connection, so that key events
// of our grabs arrive in Qt's event loop; benchmarks and test helpers open
// one of their own.
class XConnection {
public:
    // Qt's connection; null when the application does not run on X11.
    static std::shared_ptr<XConnection> fromApplication();
    // A private connection to `display` (null: $DISPLAY); null on failure.
    static std::shared_ptr<XConnection> open(const char *display = nullptr);

    ~XConnection();
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    xcb_connection_t *get() const { return m_c; }
    xcb_window_t root() const { return m_screen->root; }
    const xcb_screen_t *screen() const { return m_screen; }

    // Qt closes its connection when the application object goes away, which
    // may happen before our objects are destroyed; after that nothing may be
    // sent.  The server releases grabs and segments of a closed connection.
    bool usable() const;

    xcb_atom_t atom(const char *name);

    // A property of 32-bit items (CARDINAL, WINDOW, ATOM); empty when absent.
    std::vector<std::uint32_t> property32(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                          std::uint32_t maxItems = 1024);

    // Bits per pixel of the root window's pixel format in a ZPixmap image.
    int rootBitsPerPixel() const;

private:
    XConnection(xcb_connection_t *c, int screenNumber, bool owned);

    xcb_connection_t *m_c = nullptr;
    const xcb_screen_t *m_screen = nullptr;
    bool m_owned = false;
    QHash<QByteArray, xcb_atom_t> m_atoms;
};

} // namespace orvex::x11
