#include "platform/x11/X11WindowHints.h"

#include <QGuiApplication>

#include <algorithm>

namespace orvex {

X11WindowHints::X11WindowHints(std::shared_ptr<x11::XConnection> connection) : m_conn(std::move(connection)) {}

void X11WindowHints::keepOffTaskbar(quintptr nativeWindow, bool mapped)
{
    if (!nativeWindow || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const std::shared_ptr<x11::XConnection> &conn = m_conn;
    if (!conn || !conn->usable())
        return;
    const xcb_window_t w = static_cast<xcb_window_t>(nativeWindow);
    const xcb_atom_t state = conn->atom("_NET_WM_STATE");
    const xcb_atom_t wanted[] = {conn->atom("_NET_WM_STATE_SKIP_TASKBAR"), conn->atom("_NET_WM_STATE_SKIP_PAGER")};
    if (mapped) {
        // A mapped window asks the window manager (EWMH client message).
        for (xcb_atom_t a : wanted) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = w;
            ev.type = state;
            ev.data.data32[0] = 1; // _NET_WM_STATE_ADD
            ev.data.data32[1] = a;
            ev.data.data32[3] = 1; // normal application
            xcb_send_event(conn->get(), 0, conn->root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&ev));
        }
    } else {
        // An unmapped window carries the state itself; Qt keeps atoms it
        // finds there when it adds its own at map time.
        std::vector<std::uint32_t> atoms = conn->property32(w, state, XCB_ATOM_ATOM);
        for (xcb_atom_t a : wanted)
            if (std::find(atoms.begin(), atoms.end(), a) == atoms.end())
                atoms.push_back(a);
        xcb_change_property(conn->get(), XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
    }
    xcb_flush(conn->get());
}

void X11WindowHints::keepAboveDocks(quintptr nativeWindow, bool mapped, bool on)
{
    if (!nativeWindow || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const std::shared_ptr<x11::XConnection> &conn = m_conn;
    if (!conn || !conn->usable())
        return;
    // A full-screen window is kept above the docks only while it has the
    // focus; the window-manager layer "above dock" holds whatever has it.
    constexpr std::uint32_t kLayerNormal = 4, kLayerAboveDock = 10;
    const xcb_window_t w = static_cast<xcb_window_t>(nativeWindow);
    const xcb_atom_t layer = conn->atom("_WIN_LAYER");
    const std::uint32_t value = on ? kLayerAboveDock : kLayerNormal;
    if (mapped) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = layer;
        ev.data.data32[0] = value;
        xcb_send_event(conn->get(), 0, conn->root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
    }
    xcb_change_property(conn->get(), XCB_PROP_MODE_REPLACE, w, layer, XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(conn->get());
}

} // namespace orvex
